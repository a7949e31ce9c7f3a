// The radiation a scan's peaks are searched with: --wave, the file's header, the tube's table, in that order.
#include "scan/scan_radiation.h"

#include <cmath>

#include "input/wavelengths.h"
#include "scan/tube_lines.h"

namespace kavri::scan {
namespace {

// Settles which wavelengths the peaks are fitted with and writes a note on the choices made.
// resolveRadiationLines fixes Kα1 first, then decides on Kα2 and its ratio, returning early once
// that is settled. It also reports through lineFromFile whether Kα1 agrees with the file's, which
// decides if the file's Kα2 and Kβ may be used with it. resolveRadiation then adds Kβ, which needs
// the final Kα1.
std::string angstrom(double value) { return input::wavelengthLabel(value); }


// Kβ of the line: the file's when it gives the same Kα1, else the tube's.
double betaOf(const ScanRadiation& file, double alpha1, bool lineFromFile) {
  // Kβ must be shorter than Kα1; a value in the file that is not gives way to the tube's.
  if (lineFromFile && file.beta && *file.beta < alpha1) return *file.beta;
  if (const std::optional<TubeLines> tube = tubeOfAlpha1(alpha1)) return tube->beta;
  return 0.0;
}

ResolvedRadiation resolveRadiationLines(const ScanRadiation& file, const RadiationChoice& choice, bool& lineFromFile) {
  ResolvedRadiation r;
  const std::optional<TubeLines> anode = tubeNamed(file.anode);
  if (choice.wave) {
    r.alpha1 = *choice.wave;
    // With --no-ka2 a mean value is kept as given, since there is no doublet to split it into.
    if (const std::optional<TubeLines> mean = tubeOfMeanAlpha(*choice.wave); mean && !choice.noAlpha2) {
      // The mean of the doublet is no line of the scan: its peaks are a Kα1 and a Kα2 line.
      r.alpha1 = mean->alpha1;
      r.notes.push_back("--wave " + angstrom(*choice.wave) + " is the mean " + mean->anode + " Kα: the peaks are fitted as " +
                        mean->anode + " Kα1 " + angstrom(mean->alpha1) + " and Kα2 " + angstrom(mean->alpha2) +
                        " doublets and indexed at Kα1");
    }
    // Differences up to 0.0001 Å are taken as rounding: 1.5406 against 1.54056 is the same line
    // and gets no note.
    if (file.alpha1 && std::fabs(*file.alpha1 - r.alpha1) > 1e-4) {
      r.notes.push_back("wavelength " + angstrom(r.alpha1) + " as --wave says (" + file.source + " gives " +
                        angstrom(*file.alpha1) + ")");
    }
    lineFromFile = file.alpha1 && std::fabs(*file.alpha1 - r.alpha1) <= 1e-4;
  } else if (file.alpha1) {
    r.alpha1 = *file.alpha1;
    lineFromFile = true;
    r.notes.push_back("wavelength " + angstrom(r.alpha1) + " from " + file.source);
  } else if (anode) {
    r.alpha1 = anode->alpha1;
    r.notes.push_back("wavelength " + angstrom(r.alpha1) + ": the Kα1 of the " + anode->anode + " anode " + file.source +
                      " names");
  } else {
    r.alpha1 = input::cardDefaultWavelength;
    r.notes.push_back("no wavelength in the file: " + angstrom(r.alpha1) + " assumed (--wave sets it)");
  }
  // The early returns leave alpha2 at 0, which stands for no Kα2.
  if (choice.noAlpha2) {
    r.notes.push_back("no Kα2 in the scan, as --no-ka2 says");
    return r;
  }
  if (file.alpha2Stripped && *file.alpha2Stripped) {
    r.notes.push_back("Kα2 stripped, as " + file.source + " says: single lines fitted");
    return r;
  }
  // Requires a Kα2 longer than Kα1, and the file's own line, so that a Kα2 is not paired with a
  // different --wave.
  if (lineFromFile && file.alpha2 && *file.alpha2 > r.alpha1) {
    r.alpha2 = *file.alpha2;
    // A ratio outside 0 to 1, or none, is replaced by the usual one.
    r.ratio21 = file.ratio21 && *file.ratio21 > 0.0 && *file.ratio21 < 1.0 ? *file.ratio21 : usualRatio21;
    // Cutting to five characters turns "0.500000" into "0.500".
    r.notes.push_back("Kα2 " + angstrom(r.alpha2) + " (ratio " + std::to_string(r.ratio21).substr(0, 5) + ") from " +
                      file.source);
    return r;
  }
  std::optional<TubeLines> tube = tubeOfAlpha1(r.alpha1);
  // A looser match, within 0.001 Å, for a wavelength that tubeOfAlpha1 does not place, accepted
  // because the file names the anode.
  if (!tube && anode && std::fabs(anode->alpha1 - r.alpha1) <= 0.001) tube = anode;
  if (tube) {
    r.alpha2 = tube->alpha2;
    r.ratio21 = usualRatio21;
    r.notes.push_back(std::string("Kα2 taken as present: ") + tube->anode + " Kα2 " + angstrom(r.alpha2) +
                      ", ratio 0.5 (--no-ka2 when the beam is monochromated or Kα2 was stripped)");
  }
  return r;
}

}  // namespace

ResolvedRadiation resolveRadiation(const ScanRadiation& file, const RadiationChoice& choice) {
  bool lineFromFile = false;
  ResolvedRadiation r = resolveRadiationLines(file, choice, lineFromFile);
  r.beta = betaOf(file, r.alpha1, lineFromFile);
  return r;
}

}  // namespace kavri::scan
