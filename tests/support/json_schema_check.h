// A small JSON Schema check for the tests: type, required, properties, items, enum and local $ref.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kavri::testing {

// Checks a JSON document against a schema by walking both together and collecting the errors as
// text instead of stopping at the first. Each step resolves a reference, tests the type and the
// enum, then descends into the properties and items the schema describes. The whole schema stays
// in root_, because references at any depth are looked up from its top.
class JsonSchemaCheck {
 public:
  explicit JsonSchemaCheck(nlohmann::json schema) : root_(std::move(schema)) {}

  static JsonSchemaCheck fromFile(const std::string& path) {
    std::ifstream in(path);
    // A file that cannot be opened reads as empty, and the parser then throws instead of giving an
    // empty schema.
    return JsonSchemaCheck(nlohmann::json::parse(in));
  }

  // Every place where the document breaks the schema, as "path: reason".
  std::vector<std::string> errorsOf(const nlohmann::json& document) const {
    std::vector<std::string> errors;
    check(root_, document, "$", errors);
    return errors;
  }

 private:
  static bool hasType(const nlohmann::json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "string") return value.is_string();
    if (type == "integer") return value.is_number_integer();
    if (type == "number") return value.is_number();
    if (type == "boolean") return value.is_boolean();
    if (type == "null") return value.is_null();
    // An unknown type name matches nothing, so a misspelt type in the schema shows up as an error.
    return false;
  }

  // Turns "#/$defs/cell" into the entry "cell" under $defs. The entry must exist, since this const
  // lookup cannot create it. Keywords beside $ref are not looked at.
  const nlohmann::json& resolve(const nlohmann::json& schema) const {
    if (!schema.contains("$ref")) return schema;
    const std::string ref = schema["$ref"];
    const std::string prefix = "#/$defs/";
    return root_["$defs"][ref.substr(prefix.size())];
  }

  void check(const nlohmann::json& schemaOrRef, const nlohmann::json& value, const std::string& path,
             std::vector<std::string>& errors) const {
    const nlohmann::json& schema = resolve(schemaOrRef);
    if (schema.contains("type")) {
      bool matches = false;
      if (schema["type"].is_array()) {
        // A list of types is satisfied by any one of them.
        for (const auto& t : schema["type"]) matches = matches || hasType(value, t);
      } else {
        matches = hasType(value, schema["type"]);
      }
      if (!matches) {
        errors.push_back(path + ": not of type " + schema["type"].dump());
        // Later checks would only repeat the mismatch in other words.
        return;
      }
    }
    if (schema.contains("enum")) {
      bool listed = false;
      for (const auto& option : schema["enum"]) listed = listed || option == value;
      if (!listed) errors.push_back(path + ": " + value.dump() + " is not one of " + schema["enum"].dump());
    }
    if (value.is_object()) {
      if (schema.contains("required")) {
        for (const auto& key : schema["required"]) {
          if (!value.contains(key.get<std::string>())) errors.push_back(path + ": no " + key.get<std::string>());
        }
      }
      if (schema.contains("properties")) {
        for (const auto& [key, sub] : schema["properties"].items()) {
          // An absent property is an error only through "required"; keys the schema does not name
          // are accepted.
          if (value.contains(key)) check(sub, value[key], path + "." + key, errors);
        }
      }
    }
    if (value.is_array() && schema.contains("items")) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Paths grow on the way down, as in "$.cells[0].a".
        check(schema["items"], value[i], path + "[" + std::to_string(i) + "]", errors);
      }
    }
  }

  nlohmann::json root_;
};

}  // namespace kavri::testing
