// The machine-readable result of `kavri index`: NAME.json (the schema is in the README).
#pragma once

#include <string>

#include "output/index_report.h"

namespace kavri::output {

constexpr int jsonSchemaVersion = 1;

std::string jsonResultOf(const IndexReport& report);

}  // namespace kavri::output
