/*
 * Builds the form in which a booking is sent and writes it as JSON in two shapes. The first
 * function settles category, direction and account key once; the two JSON functions then just
 * rename fields, so both shapes carry the same values for the same booking.
 */
#include "domains/banking/statement/statement_rpc_row.hpp"

#include "domains/banking/bank_category.hpp"

namespace mirevast::banking {

StatementRpcRow statement_row_to_rpc_row(const ParsedStatementRow& row,
                                         std::string_view booking_identity,
                                         const std::vector<TransactionCategoryRow>& categories,
                                         const std::optional<std::string>& statement_account) {
  const CategorySuggestion suggestion = suggest_bank_category(row.description);
  // The amount stays a magnitude and the sign lives in the direction alone: 1250 cents with
  // outgoing set is an "expense" of 1250, and a zero amount is "income".
  StatementRpcRow rpc{.occurred_on = row.occurred_on,
                      .description = row.description,
                      .amount_cents = row.amount_cents,
                      .direction = row.outgoing ? "expense" : "income",
                      .booking_identity = std::string(booking_identity),
                      .account_key = row.own_account.value_or(statement_account.value_or("")),
                      .category_id = std::nullopt,
                      .category_confidence_pct = suggestion.confidence_pct};
  // The first category with the suggested name wins. Without a match category_id stays empty and
  // is sent as null.
  for (const TransactionCategoryRow& category : categories) {
    if (category.name == suggestion.name) {
      rpc.category_id = category.id;
      break;
    }
  }
  return rpc;
}

Json statement_row_to_rpc_json(const StatementRpcRow& row) {
  return Json{{"occurredOn", row.occurred_on},
              {"description", row.description},
              {"amountCents", row.amount_cents},
              {"direction", row.direction},
              {"categoryId", or_null(row.category_id)},
              {"categoryConfidencePct", or_null(row.category_confidence_pct)},
              {"bookingIdentity", row.booking_identity},
              {"accountKey", row.account_key}};
}

// Must be kept in step with the function above: a field added to one shape is missing from the
// other until it is added there too.
Json statement_row_to_table_json(const StatementRpcRow& row, std::string_view import_id) {
  return Json{{"bank_import_id", import_id},
              {"occurred_on", row.occurred_on},
              {"description", row.description},
              {"amount_cents", row.amount_cents},
              {"direction", row.direction},
              {"category_id", or_null(row.category_id)},
              {"category_confidence_pct", or_null(row.category_confidence_pct)},
              {"booking_identity", row.booking_identity},
              {"account_key", row.account_key}};
}

}  // namespace mirevast::banking
