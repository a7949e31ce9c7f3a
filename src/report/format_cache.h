// The formats of a run's report lines, each parsed once.
#pragma once

#include <string_view>
#include <unordered_map>

#include "report/report_format.h"

namespace kavri {

// Report lines are written with literal formats, so the address of the text
// finds its parsed form quickly; the text itself is compared as well, so a
// format built at run time in storage another one used before is parsed
// afresh. One cache per set of report streams: runs side by side share none.
class FormatCache {
 public:
  const ParsedFormat& parsed(std::string_view format);

 private:
  // A run writes a few hundred different formats; formats built at run time
  // at ever new addresses must not make the cache grow without bound.
  static constexpr std::size_t capacity = 4096;
  std::unordered_map<const char*, ParsedFormat> formats_;
};

}  // namespace kavri
