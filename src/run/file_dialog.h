// Opening the three files of a run: by the console dialog or by names given up front.
#pragma once

#include <string>
#include <string_view>

#include "report/report_streams.h"

namespace kavri {

constexpr int fileNameLength = 40;

// The file name in a reply typed at a prompt: the reply without the blanks
// around it (the dialog refuses a name longer than fileNameLength).
std::string fileNameFromReply(std::string_view reply);

// Asks for the input data file, the long output file and the condensed
// output file in turn and checks each. A file that cannot be used writes its
// message on the console and ends the run, as does a keyboard that closes
// before a reply. No output file is emptied before all three have passed.
void runFileDialog(ReportStreams& report);

// The same for names given up front, with the same messages.
void openRunFiles(ReportStreams& report, const std::string& input, const std::string& longOutput,
                  const std::string& condensed);

}  // namespace kavri
