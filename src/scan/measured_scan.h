// A measured powder scan as the readers take it from an instrument's file: the points, the tube, and what the header said.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavri::scan {

// What the file's header says about the radiation; every part is optional,
// since many files state none of it.
struct ScanRadiation {
  std::optional<double> alpha1;         // Å, Kα1 or the only wavelength
  std::optional<double> alpha2;         // Å, Kα2 when the file gives it
  std::optional<double> ratio21;        // I(Kα2)/I(Kα1)
  std::optional<double> beta;           // Å, Kβ when the file gives it
  std::string anode;                    // "Cu", "Co", ... when stated
  std::optional<bool> alpha2Stripped;   // when the file says whether Kα2 was removed
  std::string source;                   // where it was read: "the RAW header", ...
};

struct MeasuredScan {
  std::string sourceFile;
  std::string format;       // "bruker-raw", "gsas-raw", "xy-columns", ... (scan_file.h describes each)
  std::string title;
  std::vector<double> twoTheta, counts, sigma;  // sigma empty: none in the file
  bool countsArePoissonian = true;  // false when the file's values are scaled or averaged
  ScanRadiation radiation;
  std::vector<std::string> notes;   // what reading decided that the user should know
};

}  // namespace kavri::scan
