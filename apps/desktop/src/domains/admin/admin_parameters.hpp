#pragma once
// The parameter objects of the administration actions, read from a command's camelCase
// arguments.
// Every member is always sent: an absent text or number as null, an absent flag as false. Values
// pass byte for byte, with no trimming, default or bound: the hosted function judges them. A
// missing required argument or a value of the wrong type refuses the call before anything is
// sent.

#include <span>
#include <string_view>

#include "base/json.hpp"
#include "commands/args.hpp"

namespace mirevast::admin {

enum class MemberKind {
  required_text,
  optional_text,
  flag,          // a boolean, false when absent
  optional_int,  // signed 64-bit
};

struct ParameterMember {
  std::string_view key;  // the argument's key and the member's name
  MemberKind kind;
};

// The object of these members, in byte order of their names.
commands::Arg<Json> read_parameter_object(const commands::Arguments& arguments,
                                          std::span<const ParameterMember> members);

}  // namespace mirevast::admin
