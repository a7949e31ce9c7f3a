// A progress bar for a batch of files, drawn on a terminal only.
#include "app/progress_bar.h"

#include <unistd.h>

#include <ostream>

namespace kavri::app {
namespace {

constexpr std::size_t barWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::ostream& terminal, int descriptor, std::size_t total)
    : terminal_(terminal), shown_(isatty(descriptor) == 1), total_(total) {}

void ProgressBar::show(std::size_t done, std::size_t running) {
  if (!shown_) return;
  const std::size_t filled = total_ == 0 ? barWidth : done * barWidth / total_;
  terminal_ << "\r[" << std::string(filled, '#') << std::string(barWidth - filled, '.') << "] " << done << "/"
            << total_ << " files, " << running << " running\033[K" << std::flush;
  drawn_ = true;
}

void ProgressBar::clear() {
  if (!drawn_) return;
  terminal_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace kavri::app
