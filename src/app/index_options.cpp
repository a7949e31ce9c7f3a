// The command line of `kavri index`.
#include "app/index_options.h"

namespace kavri::app {

ParsedOptions parseIndexOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  IndexOptions& o = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 < arguments.size()) return arguments[++i];
      parsed.error = std::string(name) + " needs a value";
      return std::nullopt;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--out" || a == "-o") {
      if (auto v = value("--out")) o.outputDirectory = *v;
    } else if (a.rfind("--out=", 0) == 0) {
      o.outputDirectory = a.substr(6);
    } else if (a == "--no-zero") {
      o.refineZero = false;
    } else if (a == "--show-search") {
      o.showSearch = true;
    } else if (a == "--as-batch") {
      o.asBatch = true;
    } else if (a == "--single-pass") {
      o.singlePass = true;
    } else if (a == "--threads" || a == "-j") {
      if (auto v = value("--threads")) {
        try {
          std::size_t used = 0;
          o.threads = std::stoi(*v, &used);
          if (used != v->size() || o.threads < 1) parsed.error = "--threads takes a whole number of 1 or more";
        } catch (const std::exception&) {
          parsed.error = "--threads takes a whole number of 1 or more";
        }
      }
    } else if (a.size() > 1 && a[0] == '-') {
      parsed.error = "unknown option " + a;
    } else {
      o.inputs.push_back(a);
    }
    if (!parsed.error.empty()) return parsed;
  }
  if (!o.help && o.inputs.empty()) parsed.error = "no input file given";
  if (o.inputs.size() > 1) parsed.error = "give one input file";
  return parsed;
}

std::string indexUsage() {
  return "Usage: kavri index INPUT [--out DIR] [options]\n"
         "\n"
         "Indexes the peak list INPUT (a data set in the card format: title, observed\n"
         "lines, control cards ending with END*), ranks the cells the search accepts\n"
         "and names the best one. Writes DIR/NAME.long and DIR/NAME.short (the long and\n"
         "condensed output of the search on the data as given), DIR/NAME.json (the\n"
         "ranked candidates), DIR/NAME.svg (the observed against the calculated lines\n"
         "of the best candidates) and DIR/NAME.html (a page with all of it), NAME\n"
         "being INPUT's file name without its extension.\n"
         "\n"
         "Unless the verdict is settled by then, further searches follow: on the\n"
         "lines corrected by trial zero shifts (up to +-0.25 deg 2theta), with one\n"
         "unindexed test line more allowed (NIX+1), and with suspected impurity lines\n"
         "left out; every solution of every search is ranked together.\n"
         "\n"
         "Settings for measured data, where the cards do not set them:\n"
         "  D1, D2, SSQTL    the card defaults 0.0002, 0.0004, 0.05 scaled by\n"
         "                   (WAVE / 1.5406)^2 (sin2theta tolerances scale with\n"
         "                   lambda^2)\n"
         "  THS=5            tetragonal and hexagonal base lines up to h+k+l = 5\n"
         "  MK3=3 MK4=3 MS3=4 MS4=5   wider monoclinic base lines\n"
         "and in the search: relative symmetry, duplicate and monoclinic cross-term\n"
         "tests, a candidate spoiled by a symmetry restart judged again, and the\n"
         "tetragonal and hexagonal tests kept when the data set is read again.\n"
         "\n"
         "Options:\n"
         "  -o, --out DIR    folder for the output files (default: INPUT's folder;\n"
         "                   created if missing)\n"
         "  -j, --threads N  searches run side by side (default: one per core)\n"
         "  --as-batch       the search alone, exactly as `kavri INPUT LONG CONDENSED`\n"
         "                   runs it: the cards' own defaults, no further searches\n"
         "  --single-pass    only the search on the data as given (with the settings\n"
         "                   above), no zero corrections or impurity passes\n"
         "  --no-zero        do not refine a zero point of the 2theta scale (it is\n"
         "                   refined by default for angles and d-spacings)\n"
         "  --show-search    show the progress lines of the first search\n"
         "  -h, --help       this text\n"
         "\n"
         "Exit status: 0 when the run completed (with or without a candidate), 1 when\n"
         "the input is refused or a file cannot be written, 2 for a wrong command line.\n";
}

}  // namespace kavri::app
