// Small look-ups in the XML of instrument files: an element by its name anywhere, its value as text or number.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>

namespace kavri::scan {

// The first element, in document order, whose name is `name` without any
// namespace prefix, compared without regard to case.
pugi::xml_node firstElementNamed(const pugi::xml_node& root, const std::string& name);

// Its "Value" attribute when it has one, else its text; empty when missing.
std::string valueOf(const pugi::xml_node& element);

// That value as a positive number, nullopt otherwise.
std::optional<double> positiveNumberOf(const pugi::xml_node& element);

}  // namespace kavri::scan
