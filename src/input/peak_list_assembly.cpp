// The steps every peak-list format shares: unit, wavelength, zero, order, and the data set the search reads.
#include "input/peak_list_assembly.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/observed_pattern.h"
#include "input/core_reading.h"
#include "input/data_set_text.h"
#include "input/input_file.h"
#include "input/field_text.h"
#include "input/shown_text.h"
#include "input/unit_detection.h"
#include "input/wavelengths.h"

namespace kavri::input {
namespace {

// Turns what a format's reader took from a file into the PeakList that the search works on. The
// decide functions settle unit and wavelength, preparePositions converts, checks and orders the
// peaks, and statementsFor collects the cards for a rewritten data set. Flags gathered along the
// way tell assemblePeakList whether a card file's own text may still be used. The `notes` passed
// through the steps are the list's own, so messages stand in the order of the decisions. At the
// end the search's reader reads the text back, and its settings are the ones returned.
bool isCardFormat(const PeaksAsRead& read) { return read.format == "cards"; }

// Decides only whether falling back on the default deserves a note; decideWavelength returns the
// default for the other units as well.
bool needsWavelength(GivenUnit unit) {
  return unit == GivenUnit::twoTheta || unit == GivenUnit::theta || unit == GivenUnit::sinSquareTheta;
}

GivenUnit decideUnit(const std::string& path, const PeaksAsRead& read, const ReadOptions& options,
                     std::vector<std::string>& notes) {
  if (options.unit) {
    // The option wins in any case; a note is made only when it contradicts the file, not when both
    // agree.
    if (read.unit && *read.unit != *options.unit) {
      notes.push_back(std::string("positions read as ") + givenUnitDescription(*options.unit) + " as --unit says (" +
                      read.unitSource + " gives " + givenUnitDescription(*read.unit) + ")");
    }
    return *options.unit;
  }
  if (read.unit) return *read.unit;
  const UnitGuess guess = guessUnitOf(read.peaks);
  // Without a unit the positions have no meaning, so a failed guess ends the reading, with the
  // guess's explanation as the reason.
  if (!guess.unit) throw InputError(path, 0, guess.explanation);
  notes.push_back(guess.explanation);
  return *guess.unit;
}

// A wavelength the file states is never passed over for the default: one
// that cannot be used is refused at its line, unless --wave gives one.
void checkStatedWavelength(const std::string& path, const PeaksAsRead& read, const ReadOptions& options,
                           std::vector<std::string>& notes) {
  if (read.wavelengthFault.empty()) return;
  const int line = read.wavelengthFaultLine;
  if (!options.wavelength) {
    throw InputError(path, line, read.wavelengthFault + " (correct the comment, or give the wavelength with --wave)");
  }
  notes.push_back("the comment on line " + std::to_string(line) + " states no usable wavelength (" +
                  read.wavelengthFault + "): --wave gives it");
}

double decideWavelength(const PeaksAsRead& read, const ReadOptions& options, GivenUnit unit,
                        std::vector<std::string>& notes) {
  if (options.wavelength) {
    if (read.wavelength && *read.wavelength != *options.wavelength) {
      notes.push_back("wavelength " + wavelengthLabel(*options.wavelength) + " as --wave says (" +
                      read.wavelengthSource + " gives " + wavelengthLabel(*read.wavelength) + ")");
    }
    return *options.wavelength;
  }
  if (read.wavelength) {
    // A card file's own wavelength is used without a note; for the other formats the note says
    // where the value was found.
    if (!isCardFormat(read)) notes.push_back("wavelength " + wavelengthLabel(*read.wavelength) + " from " + read.wavelengthSource);
    return *read.wavelength;
  }
  if (!isCardFormat(read) && needsWavelength(unit)) {
    notes.push_back("no wavelength given: " + wavelengthLabel(cardDefaultWavelength) +
                    ", the default of the cards (--wave sets it)");
  }
  return cardDefaultWavelength;
}

std::string faultOfPosition(double position, GivenUnit unit, double wavelength) {
  const double sinSquare = sinSquareOf(position, unit, wavelength);
  if (sinSquare >= smallestMeasurableSinSquare && sinSquare <= 1.0) return {};
  std::string text = std::string(givenUnitDescription(unit)) + ": " + shortestDecimal(position);
  if (!(position > 0.0)) return text + " is not above 0 (after --zero)";
  if (sinSquare > 0.0 && sinSquare < smallestMeasurableSinSquare) {
    return text + " gives no measurable angle (2θ below 0.001°, sin²θ below 1e-10)";
  }
  if (unit == GivenUnit::twoTheta || unit == GivenUnit::theta) {
    return text + (unit == GivenUnit::twoTheta ? " is not below 180°" : " is not below 90°") + ": no diffraction angle";
  }
  return text + " gives sin²θ above 1 at the wavelength " + wavelengthLabel(wavelength) +
         ": no line lies there (check --unit and --wave)";
}

// Takes a known zero error off the angles: observed 2θ = true 2θ + zero.
void correctZero(const std::string& path, std::vector<ObservedPeak>& peaks, GivenUnit unit, double zero,
                 std::vector<std::string>& notes) {
  if (unit != GivenUnit::twoTheta && unit != GivenUnit::theta) {
    throw InputError(path, 0, std::string("--zero corrects a 2θ scale, but the positions are ") +
                                  givenUnitDescription(unit));
  }
  // The zero is given on the 2θ scale, so θ positions move by half of it: 0.05 takes 0.025 off.
  const double shift = unit == GivenUnit::twoTheta ? zero : zero / 2.0;
  // Rounded to a nanodegree, far below any measurement, so that 27.438 - 0.05
  // is written 27.388 and not 27.387999999999998.
  for (ObservedPeak& p : peaks) p.position = std::round((p.position - shift) * 1e9) / 1e9;
  notes.push_back("zero " + shortestDecimal(zero) + "° 2θ taken off every position (--zero)");
}

// Sorts by rising angle; says so when the file had another order.
void sortByAngle(std::vector<ObservedPeak>& peaks, GivenUnit unit, std::vector<std::string>& notes, bool& changed) {
  // d falls as the angle rises, so the comparison turns round for units of that kind. It is
  // strict, as the sort needs, and equal positions count as being in order.
  const auto byAngle = [unit](const ObservedPeak& a, const ObservedPeak& b) {
    return risesWithAngle(unit) ? a.position < b.position : a.position > b.position;
  };
  if (std::is_sorted(peaks.begin(), peaks.end(), byAngle)) return;
  changed = true;
  const auto byFallingAngle = [&](const ObservedPeak& a, const ObservedPeak& b) { return byAngle(b, a); };
  // A list that runs wholly backwards gets one plain note; naming a single misplaced line would
  // mislead there.
  if (std::is_sorted(peaks.begin(), peaks.end(), byFallingAngle)) {
    notes.push_back(unit == GivenUnit::dSpacing
                        ? "the d-spacings are listed in ascending order, that is by falling angle: sorted by angle"
                        : "the positions are listed by falling angle: sorted by angle");
  } else {
    const auto late = std::is_sorted_until(peaks.begin(), peaks.end(), byAngle);
    notes.push_back("the lines are not in order of rising angle (line " + std::to_string(late->sourceLine) +
                    " comes after line " + std::to_string(std::prev(late)->sourceLine) + "): sorted by angle");
  }
  // Stable, so peaks at the same position keep the order of the file.
  std::stable_sort(peaks.begin(), peaks.end(), byAngle);
}

// CHOICE and WAVE as the front end decided them, then the options' cards.
// WAVE at the cards' default is left to the default, which the reader
// holds exactly; a written 1.5405981 could round differently.
std::vector<CardStatement> statementsFor(const PeaksAsRead& read, const ReadOptions& options, PositionUnit unit,
                                         double wavelength, bool unitChanged, bool wavelengthChosen) {
  std::vector<CardStatement> decided;
  if (!isCardFormat(read) || unitChanged) decided.push_back({"CHOICE", std::to_string(choiceOf(unit)), 0});
  const bool waveChanged = !isCardFormat(read) || options.wavelength.has_value() || wavelengthChosen;
  if (waveChanged && wavelength != cardDefaultWavelength) decided.push_back({"WAVE", cardRealValue(wavelength), 0});
  decided.insert(decided.end(), options.cards.begin(), options.cards.end());
  std::vector<CardStatement> merged = mergedStatements(read.cards, decided);
  if (waveChanged && wavelength == cardDefaultWavelength) {
    std::erase_if(merged, [](const CardStatement& s) { return s.key == "WAVE"; });
  }
  return merged;
}

// An intensity is a peak's height or area: a negative one is a sign or
// column error, and would make the strongest peak of the listings.
void refuseNegativeIntensities(const std::string& path, const std::vector<ObservedPeak>& peaks) {
  for (const ObservedPeak& p : peaks) {
    if (p.intensity && *p.intensity < 0.0) {
      throw InputError(path, p.sourceLine, "the intensity " + shortestDecimal(*p.intensity) +
                                               " is negative: expected a peak height or area of 0 or more");
    }
  }
}

// "27.446 (lines 2 and 12)", with the intensities when they differ.
std::string repeatDescription(const std::vector<ObservedPeak>& listings) {
  std::string lines, intensities;
  bool differ = false;
  for (std::size_t i = 0; i < listings.size(); ++i) {
    const char* separator = i == 0 ? "" : i + 1 == listings.size() ? " and " : ", ";
    const std::optional<double>& intensity = listings[i].intensity;
    lines += separator + std::to_string(listings[i].sourceLine);
    intensities += separator + (intensity ? shortestDecimal(*intensity) : std::string("none"));
    differ = differ || intensity != listings.front().intensity;
  }
  return shortestDecimal(listings.front().position) + " (lines " + lines +
         (differ ? ", intensities " + intensities : "") + ")";
}

// Positions the search reads as one number (the same float) are one peak
// listed more than once, as a peak search run twice leaves them; the search
// takes each listing as a line of its own, and a list of pairs leaves it
// no cell. Merged (the first listing in the file kept, the file's order
// left as it is) unless the cards are given to the search as written;
// either way the note names them.
void mergeRepeatedPositions(std::vector<ObservedPeak>& peaks, bool merge, std::vector<std::string>& notes,
                            bool& changed) {
  constexpr std::size_t shown = 8;
  // Peaks by position, then by place in the file: repeats are neighbours,
  // their first listing first.
  std::vector<std::size_t> order(peaks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto searchValue = [&](std::size_t i) { return static_cast<float>(peaks[i].position); };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return searchValue(a) < searchValue(b); });
  std::vector<std::string> repeats;
  std::vector<bool> laterListing(peaks.size(), false);
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first + 1;
    while (last < order.size() && searchValue(order[last]) == searchValue(order[first])) ++last;
    if (last - first > 1) {
      std::vector<ObservedPeak> listings;
      for (std::size_t k = first; k < last; ++k) listings.push_back(peaks[order[k]]);
      repeats.push_back(repeatDescription(listings));
      for (std::size_t k = first + 1; k < last; ++k) laterListing[order[k]] = true;
    }
    first = last;
  }
  if (repeats.empty()) return;
  std::string list;
  for (std::size_t i = 0; i < repeats.size() && i < shown; ++i) list += (i == 0 ? "" : ", ") + repeats[i];
  if (repeats.size() > shown) list += " and " + std::to_string(repeats.size() - shown) + " more";
  const std::string count = repeats.size() == 1 ? "a position is" : std::to_string(repeats.size()) + " positions are";
  if (!merge) {
    notes.push_back(count + " listed more than once, " + list +
                    ": the cards are searched as written, each listing a line of its own");
    return;
  }
  notes.push_back(count + " listed more than once, each read as one line (the first listing kept): " + list);
  std::vector<ObservedPeak> kept;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (!laterListing[i]) kept.push_back(peaks[i]);
  }
  peaks = std::move(kept);
  changed = true;
}

// Steps 3 to 5 on the peaks; returns whether they changed (so that a card
// file can no longer be given to the search as it is).
bool preparePositions(const std::string& path, std::vector<ObservedPeak>& peaks, GivenUnit& unit, double wavelength,
                      const ReadOptions& options, bool mergeRepeats, std::vector<std::string>& notes) {
  bool changed = false;
  if (unit == GivenUnit::q) {
    for (ObservedPeak& p : peaks) p.position = 2.0 * std::numbers::pi / p.position;
    notes.push_back("Q = 2π/d turned into d for the search");
    unit = GivenUnit::dSpacing;
    changed = true;
  }
  if (options.zero) {
    correctZero(path, peaks, unit, *options.zero, notes);
    changed = true;
  }
  for (const ObservedPeak& p : peaks) {
    const std::string fault = faultOfPosition(p.position, unit, wavelength);
    if (!fault.empty()) throw InputError(path, p.sourceLine, fault);
  }
  mergeRepeatedPositions(peaks, mergeRepeats, notes, changed);
  sortByAngle(peaks, unit, notes, changed);
  if (static_cast<int>(peaks.size()) > maxObservedLines) {
    notes.push_back("the file has " + std::to_string(peaks.size()) + " peaks; the search reads at most " +
                    std::to_string(maxObservedLines) + ": those at the lowest angles are kept");
    peaks.resize(maxObservedLines);
    changed = true;
  }
  return changed;
}

// d-spacings need no wavelength: the cell they give is the same at any.
// The search works in sin²θ, so it is given one that reaches every line:
// the cards' default where it does, else Mo Kα1, else one that puts the
// smallest d at sin θ = 0.95.
double wavelengthReaching(const std::vector<ObservedPeak>& peaks) {
  double smallest = 0.0;
  for (const ObservedPeak& p : peaks) {
    if (p.position > 0.0 && (smallest == 0.0 || p.position < smallest)) smallest = p.position;
  }
  if (smallest == 0.0) return cardDefaultWavelength;
  for (const char* name : {"CuKa1", "MoKa1"}) {
    const double lambda = *wavelengthNamed(name);
    if (lambda < 2.0 * smallest) return lambda;
  }
  return 1.9 * smallest;
}

}  // namespace

PeakList assemblePeakList(const std::string& path, PeaksAsRead read, const ReadOptions& options) {
  PeakList list;
  list.sourceFile = path;
  list.format = read.format;
  list.title = read.title;
  list.notes = read.notes;
  std::vector<std::string>& notes = list.notes;
  if (read.peaks.empty() && !isCardFormat(read)) {
    throw InputError(path, 0, "no peaks: expected lines that give a position first");
  }

  if (!isCardFormat(read)) refuseNegativeIntensities(path, read.peaks);

  const GivenUnit given = decideUnit(path, read, options, notes);
  checkStatedWavelength(path, read, options, notes);
  double wavelength = decideWavelength(read, options, given, notes);
  // A d-list whose wavelength nothing states, or whose lines the cards'
  // default cannot reach, is indexed as given, without a zero point.
  bool wavelengthChosen = false;
  if (given == GivenUnit::dSpacing && !options.wavelength && !read.wavelength) {
    const double reaching = wavelengthReaching(read.peaks);
    list.wavelengthStated = isCardFormat(read) && reaching == cardDefaultWavelength;
    if (!list.wavelengthStated) {
      wavelengthChosen = reaching != cardDefaultWavelength;
      notes.push_back("d-spacings with no wavelength stated: indexed as given, no zero point refined" +
                      std::string(wavelengthChosen ? "; the search's sin²θ scale at " + wavelengthLabel(reaching) +
                                                         ", which reaches the smallest d"
                                                   : "") +
                      " (--wave states the wavelength of the scan)");
      wavelength = reaching;
    }
  }
  GivenUnit unit = given;
  bool peaksChanged = preparePositions(path, read.peaks, unit, wavelength, options, !isCardFormat(read), notes);
  const double scale = intensityScaleFor(read.peaks);
  if (scale != 1.0) {
    notes.push_back("intensities beyond the search's four digits: its listings show them relative to 1000 "
                    "for the strongest; NAME.json keeps them as read");
    peaksChanged = true;
  }
  list.peaks = read.peaks;
  list.unit = searchUnitOf(unit);
  list.wavelength = wavelength;

  const bool unitChanged = options.unit.has_value() || given != unit;
  const bool cardsChanged =
      read.cardsRewritten || unitChanged || options.wavelength || wavelengthChosen || !options.cards.empty();
  if (read.cardFileText && !peaksChanged && !cardsChanged) {
    list.dataSetText = *read.cardFileText;
  } else {
    const std::vector<CardStatement> statements = statementsFor(read, options, list.unit, wavelength, unitChanged, wavelengthChosen);
    list.dataSetText = dataSetTextOf(list.title, list.peaks, scale, statements);
  }
  const CoreReading reading = readWithCore(list.dataSetText);
  if (!reading.accepted) throw InputError(path, 0, refusalReasonOf(reading));
  list.settings = reading.params;
  // Notes quote the file (a header, a line passed over, a block's name).
  for (std::string& note : list.notes) note = shownText(note);
  // The reader's float of WAVE is the card's value to seven digits; the
  // decided value is kept when they agree.
  if (std::fabs(wavelength - reading.params.WAVE) > 1e-6 * wavelength) {
    list.wavelength = asWrittenOnTheCard(reading.params.WAVE);
  }
  return list;
}

}  // namespace kavri::input
