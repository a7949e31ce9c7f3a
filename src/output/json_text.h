// A JSON document as text that any JSON reader takes: every string in it valid UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace kavri::output {

// Every string value (and key) passed through asUtf8, so that a title or a
// file name in Latin-1 or in broken UTF-8 is carried over as the pages show
// it instead of aborting the dump; then the text, indented as given (-1:
// one line).
std::string utf8JsonText(nlohmann::ordered_json document, int indent);

}  // namespace kavri::output
