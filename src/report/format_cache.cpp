// The formats of a run's report lines, each parsed once.
#include "report/format_cache.h"

namespace kavri {

const ParsedFormat& FormatCache::parsed(std::string_view format) {
  const auto found = formats_.find(format.data());
  if (found != formats_.end()) {
    if (found->second.text != format) found->second = parseFormat(format);
    return found->second;
  }
  if (formats_.size() >= capacity) formats_.clear();
  return formats_.emplace(format.data(), parseFormat(format)).first->second;
}

}  // namespace kavri
