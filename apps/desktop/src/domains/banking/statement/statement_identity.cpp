/*
 * Derives the texts by which bookings and whole statements are recognised again. statement_account
 * finds the account the rows agree on, and its result is passed to the other functions, where it
 * stands in for a row that names none. booking_identities gives each row a "ref:" or a "pos:"
 * text, while statement_fingerprint hashes one line per row. Both build on row_content, so a
 * change to its parts or their order changes identities and fingerprints alike, and statements
 * imported before would no longer match.
 */
#include "domains/banking/statement/statement_identity.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/sha256.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::banking {

namespace {

// Entries must be in lower case, since is_absent_marker lowers the text before looking it up.
constexpr std::array<std::string_view, 18> kAbsentMarkers = {"-",
                                                             "0",
                                                             "na",
                                                             "nv",
                                                             "--",
                                                             "00",
                                                             "n/a",
                                                             "000",
                                                             "ohne",
                                                             "none",
                                                             "null",
                                                             "keine",
                                                             "unknown",
                                                             "notprovided",
                                                             "not provided",
                                                             "keine angabe",
                                                             "nichtangegeben",
                                                             "nicht angegeben"};

std::string account_part(const ParsedStatementRow& row,
                         const std::optional<std::string>& statement_account) {
  return row.own_account.value_or(statement_account.value_or(""));
}

std::string_view direction_word(const ParsedStatementRow& row) {
  return row.outgoing ? "out" : "in";
}

// A bank entry reference that names the booking.
bool has_entry_reference(const ParsedStatementRow& row) {
  return row.reference && row.reference_kind == ReferenceKind::bank_entry &&
         !is_absent_marker(*row.reference);
}

// Whether no two rows share a bank entry reference, compared without case or spacing.
bool entry_references_unique(const std::vector<ParsedStatementRow>& rows) {
  // The reference alone is compared, not the account, so the same reference under two accounts
  // counts as a repeat. Rows without a usable reference are passed over and do not spoil the
  // result.
  std::set<std::string> seen;
  for (const ParsedStatementRow& row : rows) {
    if (has_entry_reference(row) &&
        !seen.insert(base::to_lower(base::collapse_white_space(*row.reference))).second) {
      return false;
    }
  }
  return true;
}

// The fields of a row that name it without an entry reference; `reference` is the last part.
std::string row_content(const ParsedStatementRow& row,
                        const std::optional<std::string>& statement_account,
                        std::string_view reference) {
  // For account A, a booking of 85000 cents received on 2024-05-02 as "Miete" and no reference
  // gives "A|2024-05-02|Miete|85000|in|"; the last bar stays even when nothing follows it.
  std::string content = account_part(row, statement_account);
  content.append("|").append(row.occurred_on);
  content.append("|").append(base::collapse_white_space(row.description));
  content.append("|").append(std::to_string(row.amount_cents));
  content.append("|").append(direction_word(row));
  content.append("|").append(reference);
  return content;
}

// The other reference of a positional identity: never a bank entry one, never a placeholder.
std::string positional_reference(const ParsedStatementRow& row) {
  // A bank entry reference is left out even when it was passed over for being repeated in the
  // statement. Rows that differ in nothing else then share their content and are told apart by the
  // counter in booking_identities.
  if (!row.reference || row.reference_kind == ReferenceKind::bank_entry ||
      is_absent_marker(*row.reference)) {
    return {};
  }
  return base::collapse_white_space(*row.reference);
}

}  // namespace

std::optional<std::string> statement_account(const std::vector<ParsedStatementRow>& rows) {
  if (rows.empty()) {
    return std::nullopt;
  }
  for (const ParsedStatementRow& row : rows) {
    // The first round tests the front row itself, so its account is known to exist before a later
    // row is compared with it.
    if (!row.own_account || *row.own_account != *rows.front().own_account) {
      return std::nullopt;
    }
  }
  return rows.front().own_account;
}

bool is_absent_marker(std::string_view text) {
  // Blanks at the ends and case do not matter: " N/A " becomes "n/a" and is found. Text made of
  // blanks alone counts as absent too.
  const std::string lower = base::to_lower(base::trim_white_space(text));
  return lower.empty() || std::ranges::find(kAbsentMarkers, lower) != kAbsentMarkers.end();
}

std::string statement_row_fingerprint_line(const ParsedStatementRow& row,
                                           const std::optional<std::string>& statement_account) {
  std::string reference;
  // Unlike an identity, the fingerprint line keeps placeholders and repeated entry references,
  // because it describes the content as it stands. A reference without a kind is left out.
  if (row.reference && row.reference_kind) {
    reference = std::string(reference_kind_name(*row.reference_kind)) + ":" +
                base::collapse_white_space(*row.reference);
  }
  return row_content(row, statement_account, reference);
}

std::vector<std::string> booking_identities(const std::vector<ParsedStatementRow>& rows,
                                            const std::optional<std::string>& statement_account) {
  // Decided once for the whole statement: a single repeated entry reference makes every row
  // positional, also those whose own reference occurs once.
  const bool unique = entry_references_unique(rows);
  std::map<std::string, std::size_t> earlier;
  std::vector<std::string> identities;
  identities.reserve(rows.size());
  for (const ParsedStatementRow& row : rows) {
    if (unique && has_entry_reference(row)) {
      identities.push_back("ref:" + account_part(row, statement_account) + "|" +
                           base::collapse_white_space(*row.reference));
      continue;
    }
    std::string content = row_content(row, statement_account, positional_reference(row));
    // The counter starts at 0 for content not met before, so two identical rows end in "|#0" and
    // "|#1". Rows must therefore be passed as one whole statement; split up, the count would start
    // over and identities would collide.
    const std::size_t counter = earlier[content]++;
    identities.push_back("pos:" + content + "|#" + std::to_string(counter));
  }
  return identities;
}

std::string statement_fingerprint(const std::vector<ParsedStatementRow>& rows,
                                  const std::optional<std::string>& statement_account) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const ParsedStatementRow& row : rows) {
    lines.push_back(statement_row_fingerprint_line(row, statement_account));
  }
  // Sorting makes the row order irrelevant, while identical rows still add one line each, so their
  // number counts.
  std::ranges::sort(lines);
  std::string hashed = statement_account.value_or("");
  hashed.push_back('\0');
  for (const std::string& line : lines) {
    hashed.append(line).push_back('\n');
  }
  return base::sha256_hex(hashed);
}

}  // namespace mirevast::banking
