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
         "and names the best one. Writes DIR/NAME.long and DIR/NAME.short (the search's\n"
         "long and condensed output, as `kavri INPUT LONG CONDENSED` writes them) and\n"
         "DIR/NAME.json (the ranked candidates), NAME being INPUT's file name without\n"
         "its extension.\n"
         "\n"
         "Options:\n"
         "  -o, --out DIR    folder for the output files (default: INPUT's folder;\n"
         "                   created if missing)\n"
         "  --no-zero        do not refine a zero point of the 2theta scale (it is\n"
         "                   refined by default when the positions are angles)\n"
         "  --show-search    show the search's progress lines on the console\n"
         "  -h, --help       this text\n"
         "\n"
         "Exit status: 0 when the run completed (with or without a candidate), 1 when\n"
         "the input is refused or a file cannot be written, 2 for a wrong command line.\n";
}

}  // namespace kavri::app
