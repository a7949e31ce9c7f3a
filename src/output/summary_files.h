// The summary of a batch: one row per input file in summary.csv and summary.jsonl.
#pragma once

#include <string>
#include <vector>

#include "output/file_summary.h"

namespace kavri::output {

// A header row, then per file: input, status, candidates, the best
// candidate's lattice, centring, system, a b c alpha beta gamma volume,
// zero_shift, M20, F20, unindexed_20, flags, then json and message; fields
// with a comma, quote or line end are quoted, text in UTF-8 (as
// asUtf8 makes it), and a text field that starts with = + - @ (tab, CR)
// gets a ' in front, so that no spreadsheet takes it for a formula.
std::string summaryCsvOf(const std::vector<FileSummary>& rows);

// One JSON object per line and file: input, status, message, candidates,
// best (null without one: lattice, centring, system, cell, esd,
// zero_shift, M20, F20, unindexed_20, unindexed_all, flags) and json.
std::string summaryJsonLinesOf(const std::vector<FileSummary>& rows);

}  // namespace kavri::output
