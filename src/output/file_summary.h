// One row of a batch of inputs: what `kavri index` made of one file, for the summary files.
#pragma once

#include <optional>
#include <string>

#include "verdict/candidate.h"
#include "verdict/confidence.h"

namespace kavri::output {

struct FileSummary {
  std::string input;                       // the file as given
  // "indexed" (certain, probable or ambiguous), "no convincing cell" (doubtful),
  // "no candidate", "too few lines", "interrupted", "refused", "failed" or "not run"
  std::string status;
  std::string message;                     // why, when refused or failed
  int candidates = 0;
  std::optional<verdict::Candidate> best;  // the rank-1 candidate, when there is one
  std::string extinction;                  // the best candidate's first extinction class ("P 1 21/c 1")
  std::optional<verdict::Confidence> verdict;  // when the file was searched
  std::string json;                        // the per-file result files, when written
  std::string html;
};

}  // namespace kavri::output
