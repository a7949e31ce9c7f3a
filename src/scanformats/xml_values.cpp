// Small look-ups in the XML of instrument files: an element by its name anywhere, its value as text or number.
#include "scanformats/xml_values.h"

#include <cstring>
#include <string_view>

#include "scan/number_tokens.h"

namespace kavri::scan {
namespace {

// Finds elements by local name and reads their values, so that callers can chain the look-ups
// without checking each step. A missing element comes back as a null node, which valueOf turns
// into empty text and positiveNumberOf into nullopt. Names are compared after the last colon, with
// only ASCII letters folded.
bool sameName(std::string_view elementName, const std::string& wanted) {
  const std::size_t colon = elementName.rfind(':');
  if (colon != std::string_view::npos) elementName.remove_prefix(colon + 1);
  if (elementName.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(elementName[i]) != lower(wanted[i])) return false;
  }
  return true;
}

}  // namespace

pugi::xml_node firstElementNamed(const pugi::xml_node& root, const std::string& name) {
  return root.find_node([&](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && sameName(node.name(), name);
  });
}

std::string valueOf(const pugi::xml_node& element) {
  if (!element) return {};
  // A "Value" attribute wins even when it is empty; the element's text is then not consulted.
  if (const pugi::xml_attribute value = element.attribute("Value")) return value.value();
  return element.text().get();
}

std::optional<double> positiveNumberOf(const pugi::xml_node& element) {
  std::string text = valueOf(element);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  // For "  1.54 " first is 2 and the last kept character is at 5, so 5 - 2 + 1 = 4 characters
  // remain.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const std::optional<double> value = numberToken(text);
  if (!value || *value <= 0.0) return std::nullopt;
  return value;
}

}  // namespace kavri::scan
