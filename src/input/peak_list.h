// A peak list as the front end reads it from any file format: positions, intensities, unit and wavelength.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/run_parameters.h"

namespace kavri::input {

// The units of the positions, numbered as the card language's CHOICE numbers them.
enum class PositionUnit { sinSquareTheta = 0, inverseDSquared = 1, theta = 2, twoTheta = 3, dSpacing = 4 };

struct ObservedPeak {
  double position = 0.0;            // in the list's unit
  std::optional<double> intensity;  // as written, never cut
  int sourceLine = 0;               // line number in the file, from 1
};

// A line that lies where the Kα2 wavelength puts a stronger line's
// reflection: the doublet's weaker half, which a peak search that did not
// strip Kα2 lists as a line of its own.
struct KAlpha2Companion {
  double position = 0.0;        // as read, in the list's unit
  int sourceLine = 0;
  double parentPosition = 0.0;  // the Kα1 line it belongs to
  int parentSourceLine = 0;
  double expectedPosition = 0.0;  // where Kα2 puts the parent's reflection
};

struct PeakList {
  std::string sourceFile;
  std::string format = "cards";  // the file's format, as readPeakList names it
  std::string title;
  std::vector<ObservedPeak> peaks;  // in the order of the file
  PositionUnit unit = PositionUnit::sinSquareTheta;
  double wavelength = 1.5405981;  // Å
  // Whether the positions lie on a 2θ scale of known wavelength, so that a
  // zero error of that scale means something: angles always; d-spacings
  // when the file, the cards or --wave state the wavelength; a list of
  // d-spacings with none is indexed as given (wavelength only a scale for
  // the search, chosen to reach every line).
  bool wavelengthStated = true;
  // The data set in the card format that the search reads: the file itself
  // for a card-format file, otherwise written from the peaks and settings.
  std::string dataSetText;
  // The settings the search takes from that text at its first reading.
  RunParameters settings;
  // What reading the file decided that the user should know: a guessed
  // unit, a default wavelength, lines sorted, cards read past column 80.
  std::vector<std::string> notes;
  // Lines recognised as Kα2 companions and taken out of `peaks`.
  std::vector<KAlpha2Companion> kAlpha2Companions;
};

// Whether the positions are diffraction angles, so that a zero point of the
// angle scale means something.
bool isAngleUnit(PositionUnit unit);
const char* unitName(PositionUnit unit);  // "sin2theta", "1/d2", "theta", "2theta", "d"

}  // namespace kavri::input
