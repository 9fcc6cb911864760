/*
 * Turns the result of a statement import into one flat JSON object, in a local and a hosted form,
 * and reads the backend's reply for the hosted one. The reply's text goes through
 * parse_import_outcome_row into an ImportOutcomeRow, and cloud_bank_import_summary_json writes
 * that row out again with the latest booking date added. Reading and writing share the field list
 * in import_outcome_row_form, so a key changed there changes in both directions.
 */
#include "domains/banking/import_summary.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::banking {

Json bank_import_summary_json(const BankImportSummary& summary) {
  Json object = Json::object();
  write_bank_import_members(object, summary.import);
  object["parsedCount"] = summary.parsed_count;
  object["insertedCount"] = summary.inserted_count;
  object["duplicateCount"] = summary.duplicate_count;
  object["latestOccurredOn"] = or_null(summary.latest_occurred_on);
  return object;
}

const base::RecordForm<ImportOutcomeRow>& import_outcome_row_form() {
  using base::json_only_field;
  using R = ImportOutcomeRow;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A member added to ImportOutcomeRow is neither read nor written until it is listed here.
  static const base::RecordForm<R> form{
      "ImportOutcomeRow",
      {json_only_field("importId", &R::import_id, base::TextForm{}),
       json_only_field("alreadyImported", &R::already_imported, base::BoolForm{}),
       json_only_field("rowCount", &R::row_count, base::Int64Form{}),
       json_only_field("inserted", &R::inserted, base::Int64Form{}),
       json_only_field("duplicatesSkipped", &R::duplicates_skipped, base::Int64Form{}),
       json_only_field("provenDuplicates", &R::proven_duplicates, base::DefaultZeroInt64Form{}),
       json_only_field("inferredDuplicates", &R::inferred_duplicates, base::DefaultZeroInt64Form{}),
       json_only_field("needsDecision", &R::needs_decision, base::DefaultZeroInt64Form{}),
       json_only_field("accountStated", &R::account_stated, base::DefaultFalseBoolForm{})}};
  return form;
}

std::expected<ImportOutcomeRow, std::string> parse_import_outcome_row(std::string_view body) {
  MIREVAST_TRY(const Json value, cloud::read_answer_json(body));
  return base::parse_record_object(import_outcome_row_form(), value);
}

Json cloud_bank_import_summary_json(const CloudBankImportSummary& summary) {
  Json object = base::record_json(import_outcome_row_form(), summary.outcome);
  object["latestOccurredOn"] = or_null(summary.latest_occurred_on);
  return object;
}

}  // namespace mirevast::banking
