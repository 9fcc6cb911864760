#pragma once
// What a statement import answers: the local summary (the import row with its counts) and the
// hosted one (the backend's outcome with the latest booking date: as it came, or with the later
// pages of a long statement counted in), and the reading of that outcome.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "domains/banking/banking_records.hpp"

namespace mirevast::banking {

struct BankImportSummary {
  BankImportRecord import;
  std::int64_t parsed_count = 0;
  std::int64_t inserted_count = 0;
  std::int64_t duplicate_count = 0;
  std::optional<std::string> latest_occurred_on;
};

// The import's eight members, then parsedCount, insertedCount, duplicateCount and
// latestOccurredOn, in one flat object.
Json bank_import_summary_json(const BankImportSummary& summary);

// The reply of the backend's create_banking_import. The last four keys were added later and
// may be missing (0 and false then), never null.
struct ImportOutcomeRow {
  std::string import_id;
  bool already_imported = false;
  std::int64_t row_count = 0;
  std::int64_t inserted = 0;
  std::int64_t duplicates_skipped = 0;
  std::int64_t proven_duplicates = 0;
  std::int64_t inferred_duplicates = 0;
  std::int64_t needs_decision = 0;
  bool account_stated = false;
};

const base::RecordForm<ImportOutcomeRow>& import_outcome_row_form();

// One JSON object (not an array holding one), no key twice; the JSON reader's text otherwise.
std::expected<ImportOutcomeRow, std::string> parse_import_outcome_row(std::string_view body);

struct CloudBankImportSummary {
  ImportOutcomeRow outcome;
  std::optional<std::string> latest_occurred_on;
};

// The outcome's nine members in their order, every one written, then latestOccurredOn.
Json cloud_bank_import_summary_json(const CloudBankImportSummary& summary);

}  // namespace mirevast::banking
