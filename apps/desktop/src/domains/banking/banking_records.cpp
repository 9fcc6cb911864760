/*
 * Carries banking rows from the database to the front end in two steps: the read functions fill a
 * record from a row's typed columns, and the JSON functions turn a record into an object. Each
 * read stops at the first column that fails and returns that error, so a half-filled record never
 * reaches a caller. Columns are found by name, which lets the store select them with a star
 * whatever their order in the table.
 */
#include "domains/banking/banking_records.hpp"

#include "base/try.hpp"

namespace mirevast::banking {

std::expected<BankImportRecord, db::DbError> read_bank_import_row(const db::TypedColumns& row) {
  BankImportRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(r.original_filename, row.text("original_filename"));
  MIREVAST_TRY(r.storage_path, row.text("storage_path"));
  MIREVAST_TRY(r.format, row.text("format"));
  MIREVAST_TRY(r.imported_at, row.text("imported_at"));
  MIREVAST_TRY(r.row_count, row.integer("row_count"));
  // An import without an archived original is a valid row, so this column alone may be null here.
  MIREVAST_TRY(r.source_id, row.optional_text("source_id"));
  return r;
}

std::expected<BankTransactionRecord, db::DbError> read_bank_transaction_row(
    const db::TypedColumns& row) {
  BankTransactionRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(r.bank_import_id, row.integer("bank_import_id"));
  MIREVAST_TRY(r.occurred_on, row.text("occurred_on"));
  MIREVAST_TRY(r.description, row.text("description"));
  MIREVAST_TRY(r.amount_cents, row.integer("amount_cents"));
  MIREVAST_TRY(r.currency, row.text("currency"));
  MIREVAST_TRY(r.direction, row.text("direction"));
  // A booking without a category has null in the category columns; both stay empty instead of
  // becoming 0, which would read as an id or a confidence.
  MIREVAST_TRY(r.category_id, row.optional_integer("category_id"));
  MIREVAST_TRY(r.category_confidence_pct, row.optional_integer("category_confidence_pct"));
  MIREVAST_TRY(r.created_at, row.text("created_at"));
  return r;
}

std::expected<TransactionCategoryRecord, db::DbError> read_transaction_category_row(
    const db::TypedColumns& row) {
  TransactionCategoryRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(r.name, row.text("name"));
  MIREVAST_TRY(r.is_system_default, row.integer("is_system_default"));
  return r;
}

// Sets its own keys and leaves the object's other members alone, so the caller can add more before
// or after, as long as the names differ.
void write_bank_import_members(Json& object, const BankImportRecord& record) {
  object["id"] = record.id;
  object["organizationId"] = record.organization_id;
  object["originalFilename"] = record.original_filename;
  object["storagePath"] = record.storage_path;
  object["format"] = record.format;
  object["importedAt"] = record.imported_at;
  object["rowCount"] = record.row_count;
  object["sourceId"] = or_null(record.source_id);
}

Json bank_import_json(const BankImportRecord& record) {
  Json object = Json::object();
  write_bank_import_members(object, record);
  return object;
}

// The store builds the same object straight from SQL through kTransactionMembers. A member added,
// renamed or retyped here has to change there too, or the two ways of listing bookings drift
// apart.
Json bank_transaction_json(const BankTransactionRecord& record) {
  return Json{{"id", record.id},
              {"organizationId", record.organization_id},
              {"bankImportId", record.bank_import_id},
              {"occurredOn", record.occurred_on},
              {"description", record.description},
              {"amountCents", record.amount_cents},
              {"currency", record.currency},
              {"direction", record.direction},
              {"categoryId", or_null(record.category_id)},
              {"categoryConfidencePct", or_null(record.category_confidence_pct)},
              {"createdAt", record.created_at}};
}

// isSystemDefault goes out as the stored integer, not as a JSON boolean, so a strict comparison
// with true fails in the front end.
Json transaction_category_json(const TransactionCategoryRecord& record) {
  return Json{{"id", record.id},
              {"organizationId", record.organization_id},
              {"name", record.name},
              {"isSystemDefault", record.is_system_default}};
}

}  // namespace mirevast::banking
