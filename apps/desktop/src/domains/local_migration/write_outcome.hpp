#pragma once
// How a step judges one hosted write: a success counts as migrated; a failure is logged at
// warning level (the kind's fixed text, then the error's display text), counted as failed, and
// the step goes on. Nothing is retried.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domains/local_migration/local_migration_error.hpp"

namespace mirevast::local_migration {

void warn_failed_write(std::string_view warning, const LocalMigrationError& error);

// Whether the write succeeded; a failure is logged.
template <typename T>
bool write_succeeded(const MigrationResult<T>& result, std::string_view warning) {
  if (!result) {
    warn_failed_write(warning, result.error());
  }
  return result.has_value();
}

// The same, added to the kind's migrated or failed count.
template <typename T>
void count_write(const MigrationResult<T>& result, std::string_view warning, std::int64_t& migrated,
                 std::int64_t& failed) {
  ++(write_succeeded(result, warning) ? migrated : failed);
}

// A local row the cloud's bounds refuse (one written before the device had them): not sent,
// logged with the refusal and counted as failed, so that the rest moves.
void refuse_row(std::string_view warning, std::string_view refusal, std::int64_t& failed);

// A kind whose duplicate listing failed: sending its rows could create what the cloud already
// holds, so none is sent, every row counts as failed and one warning names the listing's failure.
void fail_unlisted_kind(std::string_view warning, const LocalMigrationError& error,
                        std::size_t rows, std::int64_t& failed);

}  // namespace mirevast::local_migration
