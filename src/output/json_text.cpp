// A JSON document as text that any JSON reader takes: every string in it valid UTF-8.
#include "output/json_text.h"

#include "output/utf8_text.h"

namespace kavri::output {
namespace {

using nlohmann::ordered_json;

void makeStringsUtf8(ordered_json& value) {
  if (value.is_string()) {
    value = asUtf8(value.get_ref<const std::string&>());
  } else if (value.is_array()) {
    for (ordered_json& element : value) makeStringsUtf8(element);
  } else if (value.is_object()) {
    ordered_json mended = ordered_json::object();
    for (auto& [key, element] : value.items()) {
      makeStringsUtf8(element);
      mended[asUtf8(key)] = std::move(element);
    }
    value = std::move(mended);
  }
}

}  // namespace

std::string utf8JsonText(ordered_json document, int indent) {
  makeStringsUtf8(document);
  // The replacement handler only as a last guard: no invalid string is left.
  return document.dump(indent, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace kavri::output
