#pragma once
// The one rule by which a command that saves a settings record reads it: the record is one
// named argument; a missing key, or a value the record's reader refuses, answers the bridge's
// plain-text refusal before the command body runs.

#include <string_view>

#include "commands/args.hpp"
#include "settings/section.hpp"

namespace mirevast::settings {

template <typename S>
commands::Arg<S> read_record_argument(const commands::Call& call, std::string_view key,
                                      const RecordForm<S>& form) {
  auto value = commands::required_value(call, key);
  if (!value) {
    return std::unexpected(value.error());
  }
  auto record = parse_record(form, *value);
  if (!record) {
    return std::unexpected(
        commands::Failure::text(commands::invalid_value_refusal(call.name, key, record.error())));
  }
  return std::move(*record);
}

}  // namespace mirevast::settings
