/*
 * Writes failed or refused migration writes to the log; the two functions that take a failed count
 * also add the affected rows to it.
 */
#include "domains/local_migration/write_outcome.hpp"

#include <string>

#include "logging/logging.hpp"

namespace mirevast::local_migration {

// A cloud error without a stored cause falls back to describe, so the optional cause is read just
// when it is there.
void warn_failed_write(std::string_view warning, const LocalMigrationError& error) {
  // The log keeps what the user's text leaves out: the backend's own answer.
  const std::string text = error.kind == LocalMigrationError::Kind::cloud && error.cloud_cause
                               ? cloud::log_text(*error.cloud_cause)
                               : describe(error);
  logging::warn("mirevast::local_migration", std::string(warning) + text);
}

void refuse_row(std::string_view warning, std::string_view refusal, std::int64_t& failed) {
  logging::warn("mirevast::local_migration", std::string(warning) + std::string(refusal));
  ++failed;
}

void fail_unlisted_kind(std::string_view warning, const LocalMigrationError& error,
                        std::size_t rows, std::int64_t& failed) {
  warn_failed_write(warning, error);
  // One warning stands for the whole kind: 12 unsent rows log once and add 12.
  failed += static_cast<std::int64_t>(rows);
}

}  // namespace mirevast::local_migration
