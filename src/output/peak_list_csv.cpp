// The peaks found in a scan as a table: NAME.peaks.csv (which `kavri index` reads back as a peak list) and the console's.
#include "output/peak_list_csv.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "input/field_text.h"

namespace kavri::output {
namespace {

// Rounds to the given decimals: 2.34567 with 3 gives "2.346". snprintf cuts the text at 63
// characters instead of overrunning the buffer.
std::string fixedDigits(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

std::string radiationText(const scan::ResolvedRadiation& r) {
  std::string text = "Kα1 positions at " + input::shortestDecimal(r.alpha1) + " Å";
  // An alpha2 of zero means no second wavelength, so the doublet remark and the ratio are left
  // out.
  if (r.alpha2 > 0.0) {
    text += " (fitted as Kα1-Kα2 doublets, Kα2 " + input::shortestDecimal(r.alpha2) + " Å, ratio " +
            fixedDigits(r.ratio21, 3) + ")";
  }
  return text;
}

}  // namespace

std::string peakListCsvOf(const scan::ScanAnalysis& analysis) {
  // Keeps the file name and drops its directories: "scans/a.xy" is written as "a.xy".
  std::string text = "# peaks found by kavri in " +
                     std::filesystem::path(analysis.scan.sourceFile).filename().string() + ": " +
                     radiationText(analysis.radiation) + "\n";
  text += "# wavelength = " + input::shortestDecimal(analysis.radiation.alpha1) + "\n";
  text += "2theta,esd,area,height,fwhm,flag\n";
  for (const peaks::FoundPeak& p : analysis.search.peaks) {
    // The fields must follow the header row above. Area comes before height here, the reverse of
    // writePeakTable.
    text += fixedDigits(p.twoTheta, 5) + "," + fixedDigits(p.twoThetaEsd, 5) + "," + fixedDigits(p.area, 3) + "," +
            fixedDigits(p.height, 2) + "," + fixedDigits(p.fwhm, 5) + "," + scan::flagName(p.flag) + "\n";
  }
  return text;
}

void writePeakTable(std::ostream& out, const scan::ScanAnalysis& analysis) {
  out << "   n        2θ       esd        height          area      fwhm  flag\n";
  int n = 0;
  for (const peaks::FoundPeak& p : analysis.search.peaks) {
    char row[160];
    // The numbers take 64 characters at their minimum widths, which leaves 94 for the flag name; a
    // longer row would lose its line end.
    std::snprintf(row, sizeof row, "%4d %9.4f %9.4f %13.1f %13.2f %9.4f  %s\n", ++n, p.twoTheta, p.twoThetaEsd,
                  p.height, p.area, p.fwhm, scan::flagName(p.flag));
    out << row;
  }
}

}  // namespace kavri::output
