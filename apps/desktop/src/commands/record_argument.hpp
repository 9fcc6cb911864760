#pragma once
// Records as command arguments: a record (or a list of records) is one named argument; a
// missing key, or a value the record's reader refuses, answers the German plain-text refusal
// before the command body runs.

#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"

namespace mirevast::commands {

template <typename S>
Arg<S> read_record_argument(const Arguments& arguments, std::string_view key,
                            const base::RecordForm<S>& form) {
  MIREVAST_TRY(auto value, required_value(arguments, key));
  auto record = base::parse_record(form, value);
  if (!record) {
    return std::unexpected(Failure::text(argument_refusal(key, ArgFault::malformed)));
  }
  return std::move(*record);
}

// A list of records; any bad element refuses the whole argument.
template <typename S>
Arg<std::vector<S>> read_record_list_argument(const Arguments& arguments, std::string_view key,
                                              const base::RecordForm<S>& form) {
  MIREVAST_TRY(auto value, required_value(arguments, key));
  auto refuse = [&](ArgFault fault) {
    return std::unexpected(Failure::text(argument_refusal(key, fault)));
  };
  if (!value.is_array()) {
    return refuse(ArgFault::not_list);
  }
  std::vector<S> records;
  records.reserve(value.size());
  for (const Json& element : value) {
    auto record = base::parse_record(form, element);
    if (!record) {
      return refuse(ArgFault::malformed);
    }
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace mirevast::commands
