/*
 * Turns a table of text cells into bookings, stopping at the first failure. The header row is
 * resolved once into column positions, and read_row then uses those positions on each later row,
 * checking date, description, amount and reference in that order. Failures inside a row come back
 * as plain German text, to which parse_statement_rows adds the row number. Nothing is shared
 * between calls.
 */
#include "domains/banking/statement/statement_table.hpp"

#include <array>
#include <span>
#include <string_view>

#include "base/calendar_date.hpp"
#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/banking/statement/statement_amount.hpp"

namespace mirevast::banking {

namespace {

using Aliases = std::span<const std::string_view>;

// The limit is written out in this text and the next, so both must change together with
// kMaxBookingTextCharacters.
constexpr std::string_view kDescriptionTooLong =
    "Beschreibung ist zu lang (höchstens 1.000 Zeichen).";
constexpr std::string_view kReferenceTooLong = "Referenz ist zu lang (höchstens 1.000 Zeichen).";

// Aliases here and below must be lower case and without outer spaces: header names are trimmed and
// lowered before an exact comparison, so "Datum" in this list would match nothing.
constexpr std::string_view kDateAliases[] = {"date", "datum", "buchungsdatum"};
constexpr std::string_view kDescriptionAliases[] = {"description", "beschreibung",
                                                    "verwendungszweck", "text"};
constexpr std::string_view kAmountAliases[] = {"amount", "betrag"};

constexpr std::string_view kBankEntryAliases[] = {
    "transaction id", "transaktions-id", "transaktionsid",
    "buchungs-id",    "buchungsid",      "umsatz-id",
    "umsatzid",       "acctsvcrref",     "account servicer reference",
    "bankreferenz",   "entry reference"};
constexpr std::string_view kEndToEndAliases[] = {"end-to-end-referenz", "end to end reference",
                                                 "endtoendreference", "end-to-end-id",
                                                 "endtoendid"};
constexpr std::string_view kMandateAliases[] = {"mandatsreferenz", "mandate reference"};
constexpr std::string_view kCustomerAliases[] = {"kundenreferenz", "customer reference",
                                                 "auftragsreferenz"};
constexpr std::string_view kUnspecifiedAliases[] = {"reference", "referenz", "buchungsreferenz"};

struct ReferenceAliases {
  ReferenceKind kind;
  Aliases aliases;
};
// The order decides when a header has several reference columns: with both "Kundenreferenz" and
// "Transaktions-ID" the latter is taken, even if it stands further right.
constexpr std::array<ReferenceAliases, 5> kReferenceAliases = {{
    {ReferenceKind::bank_entry, kBankEntryAliases},
    {ReferenceKind::end_to_end, kEndToEndAliases},
    {ReferenceKind::mandate, kMandateAliases},
    {ReferenceKind::customer, kCustomerAliases},
    {ReferenceKind::unspecified, kUnspecifiedAliases},
}};

// Tried one at a time: the first that some column has decides, wherever that column stands.
constexpr std::string_view kOwnAccountAliases[] = {
    "auftragskonto",  "eigenes konto", "kontonummer", "iban auftragskonto",
    "account number", "konto",         "iban",        "account"};

// Positions in the header row, counted from 0. The three required ones are set before a Columns is
// handed out, so their default of 0 is not mistaken for a found column.
struct Columns {
  std::size_t date = 0;
  std::size_t description = 0;
  std::size_t amount = 0;
  std::optional<std::size_t> reference;
  std::optional<ReferenceKind> reference_kind;
  std::optional<std::size_t> own_account;
};

bool is_alias(std::string_view name, Aliases aliases) {
  for (const std::string_view alias : aliases) {
    if (alias == name) {
      return true;
    }
  }
  return false;
}

// The leftmost column whose name is one of the aliases.
std::optional<std::size_t> find_column(const std::vector<std::string>& names, Aliases aliases) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (is_alias(names[i], aliases)) {
      return i;
    }
  }
  return std::nullopt;
}

// The label names the column in the error shown to the user; it plays no part in the matching.
std::expected<std::size_t, StatementReadError> required_column(
    const std::vector<std::string>& names, Aliases aliases, std::string_view label) {
  if (auto found = find_column(names, aliases)) {
    return *found;
  }
  return std::unexpected(
      StatementReadError{StatementReadError::Kind::missing_column, std::string(label)});
}

std::optional<std::size_t> own_account_column(const std::vector<std::string>& names) {
  for (const std::string_view alias : kOwnAccountAliases) {
    // A span of one alias makes the list's order outrank the column order: with "IBAN" in column 0
    // and "Auftragskonto" in column 4, column 4 is taken. Passing the whole list at once would
    // pick column 0.
    if (auto found = find_column(names, std::span(&alias, 1))) {
      return found;
    }
  }
  return std::nullopt;
}

std::expected<Columns, StatementReadError> header_columns(const std::vector<std::string>& header) {
  std::vector<std::string> names;
  names.reserve(header.size());
  for (const std::string& cell : header) {
    names.push_back(base::to_lower(base::trim_white_space(cell)));
  }
  Columns columns;
  // Required columns are looked up in this order, so a header lacking both date and amount reports
  // the date.
  MIREVAST_TRY(columns.date, required_column(names, kDateAliases, "date/datum"));
  MIREVAST_TRY(columns.description,
               required_column(names, kDescriptionAliases, "description/beschreibung"));
  MIREVAST_TRY(columns.amount, required_column(names, kAmountAliases, "amount/betrag"));
  for (const ReferenceAliases& list : kReferenceAliases) {
    if (auto found = find_column(names, list.aliases)) {
      columns.reference = found;
      columns.reference_kind = list.kind;
      // Without this a later, less specific kind would replace the one just found.
      break;
    }
  }
  columns.own_account = own_account_column(names);
  return columns;
}

// Rows may be shorter than the header, so the index is checked first. The view points into the row
// and is valid as long as the row is.
std::string_view cell_at(const std::vector<std::string>& row, std::size_t column) {
  return column < row.size() ? std::string_view(row[column]) : std::string_view{};
}

// Only ASCII letters and digits, in upper case: how an account number is written varies.
std::optional<std::string> own_account_of(std::string_view cell) {
  std::string account;
  // "de12 3456-78" becomes "DE12345678", so different spellings of one account compare equal.
  // Other bytes, including those of umlauts, are dropped, and a cell such as "--" leaves no
  // account.
  for (const char c : cell) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      account.push_back(c);
    } else if (c >= 'a' && c <= 'z') {
      account.push_back(static_cast<char>(c - 'a' + 'A'));
    }
  }
  if (account.empty()) {
    return std::nullopt;
  }
  return account;
}

std::expected<ParsedStatementRow, std::string> read_row(const std::vector<std::string>& row,
                                                        const Columns& columns) {
  ParsedStatementRow parsed;
  // The untrimmed cell is kept for the error text, so the message echoes what the file holds; the
  // trimmed one is parsed and stored.
  const std::string_view date_cell = cell_at(row, columns.date);
  const std::string_view date = base::trim_white_space(date_cell);
  if (!base::parse_calendar_date(date)) {
    return std::unexpected("Ungültiges Datum \"" + base::echoed_value(date_cell) +
                           "\" (erwartet YYYY-MM-DD).");
  }
  parsed.occurred_on = date;
  parsed.description = base::trim_white_space(cell_at(row, columns.description));
  if (parsed.description.empty()) {
    return std::unexpected(std::string("Beschreibung ist leer."));
  }
  // Counted in UTF-8 characters rather than bytes, so a text with umlauts is not cut short of the
  // stated 1.000.
  if (base::utf8_length(parsed.description) > kMaxBookingTextCharacters) {
    return std::unexpected(std::string(kDescriptionTooLong));
  }
  const std::string_view amount_cell = cell_at(row, columns.amount);
  const auto signed_cents = parse_statement_amount(amount_cell);
  if (!signed_cents) {
    return std::unexpected("Betrag \"" + base::echoed_value(amount_cell) +
                           "\" konnte nicht gelesen werden.");
  }
  // Splits the signed value: -1250 becomes outgoing with 1250, while 1250 and 0 stay incoming.
  parsed.outgoing = *signed_cents < 0;
  parsed.amount_cents = parsed.outgoing ? -*signed_cents : *signed_cents;
  if (columns.reference) {
    const std::string_view reference = base::trim_white_space(cell_at(row, *columns.reference));
    if (base::utf8_length(reference) > kMaxBookingTextCharacters) {
      return std::unexpected(std::string(kReferenceTooLong));
    }
    // An empty cell leaves the reference unset rather than holding an empty string, so a present
    // reference has text in it.
    if (!reference.empty()) {
      parsed.reference = std::string(reference);
    }
  }
  // Set outside the branch above, so the kind tells what the header offers even when this row's
  // cell is blank.
  parsed.reference_kind = columns.reference_kind;
  if (columns.own_account) {
    parsed.own_account = own_account_of(cell_at(row, *columns.own_account));
  }
  return parsed;
}

// How often a long table tells its progress.
constexpr std::size_t kProgressStep = 1024;

}  // namespace

std::expected<std::vector<ParsedStatementRow>, StatementReadError> parse_statement_rows(
    const StatementTable& table, const RowProgress& progress) {
  if (table.empty()) {
    return std::unexpected(StatementReadError{StatementReadError::Kind::no_data_rows});
  }
  MIREVAST_TRY(const Columns columns, header_columns(table.front()));
  // The header does not count. A table with a header alone has a total of 0, skips the loop and
  // returns an empty list, not an error.
  const std::size_t total = table.size() - 1;
  std::vector<ParsedStatementRow> rows;
  rows.reserve(total);
  for (std::size_t i = 1; i < table.size(); ++i) {
    auto row = read_row(table[i], columns);
    if (!row) {
      // Index 0 is the header, which users see as row 1, so table[1] is reported as "Zeile 2".
      return std::unexpected(
          StatementReadError{StatementReadError::Kind::row, std::move(row.error()), i + 1});
    }
    rows.push_back(std::move(*row));
    // With 2500 data rows progress is told at 1024, 2048 and 2500; the second condition makes sure
    // the last report reaches the total. A caller may pass no function, hence the first check.
    if (progress && (i % kProgressStep == 0 || i == total)) {
      progress(i, total);
    }
  }
  return rows;
}

}  // namespace mirevast::banking
