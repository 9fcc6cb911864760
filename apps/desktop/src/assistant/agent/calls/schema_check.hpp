#pragma once
// The check of a proposed call's arguments against its tool's input schema: the small subset of
// JSON Schema the catalogue uses (14 keywords), every finding with its place and a German text
// for the model, in the order found. Arguments that would claim an approval, a permission or
// another identity are refused whatever the schema allows: approvals come from the customer,
// never from the model's arguments.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::agent {

struct ArgumentError {
  std::string path;  // "items[2].quantity"; empty for the arguments themselves
  std::string message;

  bool operator==(const ArgumentError&) const = default;
};

// "{path}: {message}", or the message alone at the top.
std::string render_argument_error(const ArgumentError& error);

// Every finding, none when the value fits. "pattern" is compiled for each check (PCRE2, "$"
// only at the end of the text) and searched for anywhere in the text.
std::vector<ArgumentError> validate_against_schema(const Json& value, const Json& schema,
                                                   std::string_view path = "");

}  // namespace mirevast::agent
