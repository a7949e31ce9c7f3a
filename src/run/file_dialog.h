// Opening the three files of a run: by the console dialog or by names given up front.
#pragma once

#include <string>
#include <string_view>

#include "report/report_streams.h"

namespace kavri {

constexpr int fileNameLength = 40;

// The file name in a reply typed at a prompt: its first 40 characters,
// without the blanks around them.
std::string fileNameFromReply(std::string_view reply);

// Asks for the input data file, the long output file and the condensed
// output file in turn and opens each. A failed open writes its message on
// the console and ends the run, as does a keyboard that closes before a reply.
void runFileDialog(ReportStreams& report);

// Opens the three files under the names given, with the same messages.
void openRunFiles(ReportStreams& report, const std::string& input, const std::string& longOutput,
                  const std::string& condensed);

}  // namespace kavri
