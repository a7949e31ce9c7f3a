// The program as the console dialog and the batch mode run it: three files, one search, one end of run.
#pragma once

#include <string>
#include <vector>

namespace kavri {

// Before anything else in main: standard input, output and error made valid
// (on /dev/null when closed) and SIGPIPE ignored, so a closed console is a
// reported write error.
void prepareProcess();

// No arguments: the dialog asks for the three file names; three arguments
// name them; --help and --version. Returns the exit status.
int runSearchProgram(const std::vector<std::string>& arguments);

}  // namespace kavri
