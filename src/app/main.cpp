// The program entry: `kavri index ...` and `kavri peaks ...` run the front end, anything else the search program (dialog or batch mode).
#include <string>
#include <vector>

#include "app/index_command.h"
#include "app/peaks_command.h"
#include "run/program_entry.h"

int main(int argc, char** argv) {
  kavri::prepareProcess();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "index") {
    return kavri::app::runIndexCommand({arguments.begin() + 1, arguments.end()});
  }
  if (!arguments.empty() && arguments[0] == "peaks") {
    return kavri::app::runPeaksCommand({arguments.begin() + 1, arguments.end()});
  }
  return kavri::runSearchProgram(arguments);
}
