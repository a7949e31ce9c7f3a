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

struct PeakList {
  std::string sourceFile;
  std::string format = "cards";  // the file's format, as readPeakList names it
  std::string title;
  std::vector<ObservedPeak> peaks;  // in the order of the file
  PositionUnit unit = PositionUnit::sinSquareTheta;
  double wavelength = 1.5405981;  // Å
  // The data set in the card format that the search reads: the file itself
  // for a card-format file, otherwise written from the peaks and settings.
  std::string dataSetText;
  // The settings the search takes from that text at its first reading.
  RunParameters settings;
  // What reading the file decided that the user should know: a guessed
  // unit, a default wavelength, lines sorted, cards read past column 80.
  std::vector<std::string> notes;
};

// Whether the positions are diffraction angles, so that a zero point of the
// angle scale means something.
bool isAngleUnit(PositionUnit unit);
const char* unitName(PositionUnit unit);  // "sin2theta", "1/d2", "theta", "2theta", "d"

}  // namespace kavri::input
