// The program entry: `kavri index ...` and `kavri peaks ...` run the front end, anything else the search program (dialog or batch mode).
#include <iostream>
#include <string>
#include <vector>

#include "app/index_command.h"
#include "app/peaks_command.h"
#include "input/shown_text.h"
#include "run/program_entry.h"

namespace {

constexpr int exitUsage = 2;

bool isHelpOrVersion(const std::string& argument) {
  return argument == "--help" || argument == "-h" || argument == "--version";
}

// One argument is neither the dialog (none) nor the batch mode (three): most
// often a peak list given the way `kavri index` takes it, so say that in
// two lines rather than print the whole usage.
int refuseSingleArgument(const std::string& argument) {
  const std::string shown = kavri::input::shownText(argument);
  if (argument.size() > 1 && argument[0] == '-') {
    std::cerr << "kavri: unknown option " << shown << " (kavri --help names the ways to run kavri)\n";
  } else {
    std::cerr << "kavri: to index " << shown << ", run: kavri index " << shown << "\n"
              << "(kavri alone asks for the files, kavri INPUT LONG CONDENSED takes three; kavri --help)\n";
  }
  return exitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  kavri::prepareProcess();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "index") {
    return kavri::app::runIndexCommand({arguments.begin() + 1, arguments.end()});
  }
  if (!arguments.empty() && arguments[0] == "peaks") {
    return kavri::app::runPeaksCommand({arguments.begin() + 1, arguments.end()});
  }
  if (arguments.size() == 1 && !isHelpOrVersion(arguments[0])) return refuseSingleArgument(arguments[0]);
  return kavri::runSearchProgram(arguments);
}
