/*
 * Maps the name of a money write to the function that finds its local row, through one constant
 * table that both public functions search. Adding an entry to the table makes a kind pass
 * check_write_kind and gives it a lookup at once.
 */
#include "domains/write_intents/write_kind.hpp"

#include <array>

#include "domains/write_intents/operation_lookup.hpp"

namespace mirevast::write_intents {

namespace {

using Lookup = std::expected<std::optional<std::int64_t>, db::DbError> (*)(sqlite3*,
                                                                           std::string_view,
                                                                           std::string_view);
struct WriteKind {
  std::string_view name;
  Lookup lookup;
};

constexpr std::array<WriteKind, 3> kKinds = {{
    {"invoice", find_invoice_by_operation},
    {"invoice_payment", find_payment_by_operation},
    {"payout", find_payout_by_operation},
}};

// Compares exactly, so "Invoice" gives null. The pointer refers to the constant table and never
// dangles.
const WriteKind* kind_named(std::string_view kind) {
  for (const WriteKind& known : kKinds) {
    if (known.name == kind) {
      return &known;
    }
  }
  return nullptr;
}

}  // namespace

std::expected<void, WriteIntentError> check_write_kind(std::string_view kind) {
  if (kind_named(kind) == nullptr) {
    return std::unexpected(
        WriteIntentError{WriteIntentError::Kind::unknown_kind, std::string(kind)});
  }
  return {};
}

std::expected<std::optional<std::string>, WriteIntentError> find_local_write(
    sqlite3* db, std::string_view kind, std::string_view operation_id, std::string_view scope) {
  const WriteKind* known = kind_named(kind);
  if (known == nullptr) {
    return std::unexpected(WriteIntentError{WriteIntentError::Kind::no_lookup, std::string(kind)});
  }
  // Operation id comes before scope here; both are string views, so the compiler would not notice
  // a swap.
  auto found = known->lookup(db, operation_id, scope);
  if (!found) {
    return std::unexpected(write_intent_error(found.error()));
  }
  if (!*found) {
    return std::nullopt;
  }
  // The outer dereference opens the expected, the inner one the optional: a row id of 42 becomes
  // "42".
  return std::to_string(**found);
}

}  // namespace mirevast::write_intents
