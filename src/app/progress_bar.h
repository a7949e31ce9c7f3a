// A progress bar for a batch of files, drawn on a terminal only.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace kavri::app {

// Not synchronised: the batch draws it under the same lock as its other
// console output.
class ProgressBar {
 public:
  // Drawn on `terminal` when it is one (its descriptor given), else never.
  ProgressBar(std::ostream& terminal, int descriptor, std::size_t total);

  // Redraws: [#######.............] 12/40 files, 3 running
  void show(std::size_t done, std::size_t running);
  // Takes the bar off the line, so that other output starts in column 1.
  void clear();

 private:
  std::ostream& terminal_;
  bool shown_ = false;
  bool drawn_ = false;
  std::size_t total_;
};

}  // namespace kavri::app
