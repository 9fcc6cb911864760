/*
 * Answers for payouts, banking, leads and goals with one German text each. A brain checks its
 * keywords, works out the local month or day where it needs one, reads its sums or rows through
 * the pool and formats them; an empty result becomes a sentence of its own with a source marked
 * "(leer)". Payouts and banking share one path: two lists of sums per currency are paired, and
 * each currency gets its own sentences, since amounts in different currencies are never added up.
 * A database failure leaves the brain at once, before any text is made.
 */
#include "domains/brain/domain_brains_business.hpp"

#include <fmt/format.h>

#include <array>
#include <map>
#include <utility>

#include "base/money_text.hpp"
#include "base/zone_time.hpp"
#include "domains/brain/brain_store.hpp"
#include "domains/goals/goal_label.hpp"

namespace mirevast::brain {

namespace {

// The compiler's own 128-bit integers: sums and products of two cent amounts never overflow.
__extension__ typedef __int128 Int128;            // NOLINT
__extension__ typedef unsigned __int128 UInt128;  // NOLINT

constexpr std::array<std::string_view, 5> kGoalWords = {"ziel", "ziele", "goal", "goals",
                                                        "zielerreichung"};
constexpr std::array<std::string_view, 4> kPayoutWords = {"payout", "payouts", "auszahlung",
                                                          "auszahlungen"};
// Both spellings of "rentabilität" are listed because lower-casing does not turn "ä" into "ae".
constexpr std::array<std::string_view, 12> kBankingWords = {
    "cashflow", "umsatz",       "ausgaben",      "kosten", "gewinn", "profit",
    "bank",     "rentabilität", "rentabilitaet", "scale",  "margin", "marge"};
constexpr std::array<std::string_view, 5> kNetworkingWords = {"lead", "leads", "networking",
                                                              "outreach", "kontakte"};

struct Month {
  int year = 0;
  unsigned month = 0;

  // The zero padding is what makes text order equal date order: "2025-09-01" sorts before
  // "2025-10-01", which "2025-9-01" would not.
  std::string first_day() const { return fmt::format("{:04}-{:02}-01", year, month); }
  // Dates compare as texts, so "31" closes every month.
  std::string last_day() const { return fmt::format("{:04}-{:02}-31", year, month); }
  // January steps back into the year before: 2025-01 gives 2024-12.
  Month previous() const { return month == 1 ? Month{year - 1, 12} : Month{year, month - 1}; }
};

// Rounded down to whole seconds and turned into the machine's local time. Month and day both come
// from here, so at 23:30 UTC on 31 January a machine one hour ahead already reports February.
base::LocalDateTime local_now(BrainNow now) {
  return base::system_local_time_of(std::chrono::floor<std::chrono::seconds>(now));
}

Month month_of(BrainNow now) {
  const base::LocalDateTime local = local_now(now);
  return {local.year, local.month};
}

std::string today_text(BrainNow now) {
  const base::LocalDateTime local = local_now(now);
  return fmt::format("{:04}-{:02}-{:02}", local.year, local.month, local.day);
}

// Digits are put in front one by one, lowest first. The loop body runs before the test, so 0 gives
// "0" and not an empty text.
std::string digits(UInt128 value) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return text;
}

// The negation is done in unsigned arithmetic, which wraps instead of overflowing, so even the
// smallest Int128 has a magnitude.
UInt128 magnitude(Int128 value) {
  return value < 0 ? static_cast<UInt128>(0) - static_cast<UInt128>(value)
                   : static_cast<UInt128>(value);
}

// Two sums per currency, currencies in byte order; a currency missing on one side counts 0.
using PairedSums = std::map<std::string, std::pair<std::int64_t, std::int64_t>>;

// Sums are assigned, not added, so each list must name a currency at most once; a second entry
// would replace the first. A currency with 0 on both sides is dropped, so an empty result means
// that there were no sums or that all were 0. Income and expenses that cancel out are kept.
PairedSums paired(const std::vector<CurrencySum>& first, const std::vector<CurrencySum>& second) {
  PairedSums sums;
  for (const CurrencySum& sum : first) {
    sums[sum.currency].first = sum.cents;
  }
  for (const CurrencySum& sum : second) {
    sums[sum.currency].second = sum.cents;
  }
  std::erase_if(
      sums, [](const auto& entry) { return entry.second.first == 0 && entry.second.second == 0; });
  return sums;
}

std::string payout_sentences(const std::string& currency, std::int64_t current,
                             std::int64_t previous) {
  // This branch also guards the division: change_percent_text divides by the previous sum and must
  // not be called with 0.
  if (previous == 0) {
    return fmt::format(
        "Payouts aktueller Monat: {} {}. Kein Vergleichswert für den Vormonat vorhanden.",
        base::machine_money_amount(current), currency);
  }
  return fmt::format("Payouts aktueller Monat: {} {}. Vormonat: {} {}. Veränderung: {}%.",
                     base::machine_money_amount(current), currency,
                     base::machine_money_amount(previous), currency,
                     change_percent_text(current, previous));
}

// The net amount is computed in 128 bits because the difference of two 64-bit amounts may not fit
// into 64. Expenses count as a positive number here: 500,000 cents in and 320,000 out leave
// 180,000.
std::string cashflow_sentence(const std::string& currency, std::int64_t income,
                              std::int64_t expenses) {
  return fmt::format("Diesen Monat: Einnahmen {} {}, Ausgaben {} {}, Netto-Cashflow {} {}.",
                     base::machine_money_amount(income), currency,
                     base::machine_money_amount(expenses), currency,
                     base::machine_money_amount(static_cast<Int128>(income) - expenses), currency);
}

// One sentence group per currency, joined by blanks.
template <typename Sentence>
std::string per_currency(const PairedSums& sums, Sentence sentence) {
  // The sentence function gets the two sums in the order in which they were given to paired:
  // current and previous month for payouts, income and expenses for banking.
  std::vector<std::string> parts;
  for (const auto& [currency, pair] : sums) {
    parts.push_back(sentence(currency, pair.first, pair.second));
  }
  return fmt::format("{}", fmt::join(parts, " "));
}

DomainFacts facts(std::string text, std::string source, std::string_view domain) {
  return {std::move(text), {std::move(source)}, std::string(domain)};
}

// A counted unit's target: hundredths of it, then its name ("1.500,00 Kunden").
std::string goal_target(const ActiveGoal& goal) {
  if (goal.target_metric) {
    return fmt::format("{} {}", base::format_money_amount(goal.target_value_cents),
                       *goal.target_metric);
  }
  return format_goal_amount(goal.target_value_cents, goal.currency);
}

std::string goal_line(const ActiveGoal& goal) {
  return fmt::format("{}: Ziel {} bis {}", goals::goal_type_label(goal.goal_type),
                     goal_target(goal), goal.period_end);
}

}  // namespace

std::string format_goal_amount(std::int64_t cents, std::string_view currency) {
  return fmt::format("{} {}", base::format_money_amount(cents), currency);
}

// The previous sum must not be 0. Dividing by its magnitude lets the sign follow the direction of
// the change: from -100 to 50 cents is "+150.0".
std::string change_percent_text(std::int64_t current_cents, std::int64_t previous_cents) {
  // Tenths of a percent, in exact integer arithmetic, rounded half away from zero.
  const Int128 numerator = (static_cast<Int128>(current_cents) - previous_cents) * 1000;
  const Int128 denominator = static_cast<Int128>(magnitude(previous_cents));
  Int128 tenths = numerator / denominator;
  // Integer division cuts towards zero, so a remainder of at least half the denominator moves the
  // result one step further out. From 30,000 to 10,000 cents: -20,000,000 / 30,000 gives -666,
  // remainder -20,000; twice that exceeds 30,000, so it becomes -667 and "-66.7".
  if (2 * magnitude(numerator % denominator) >= static_cast<UInt128>(denominator)) {
    tenths += numerator < 0 ? -1 : 1;
  }
  const UInt128 size = magnitude(tenths);
  // The sign comes from the rounded value, so a tiny drop such as 10,000 to 9,999 reads "+0.0".
  return fmt::format("{}{}.{}", tenths < 0 ? "-" : "+", digits(size / 10),
                     static_cast<unsigned>(size % 10));
}

std::expected<std::optional<DomainFacts>, db::DbError> PayoutBrain::gather(db::Pool& pool,
                                                                           std::string_view scope,
                                                                           std::string_view message,
                                                                           BrainNow now) const {
  if (!mentions_any(message, kPayoutWords)) {
    return std::nullopt;
  }
  const Month current = month_of(now);
  const Month previous = current.previous();
  MIREVAST_TRY(const auto current_sums, read_pooled(pool, [&](sqlite3* db) {
                 return sum_payouts_by_currency(db, scope, current.first_day(), current.last_day());
               }));
  MIREVAST_TRY(const auto previous_sums, read_pooled(pool, [&](sqlite3* db) {
                 return sum_payouts_by_currency(db, scope, previous.first_day(),
                                                previous.last_day());
               }));
  // The current month has to come first, because payout_sentences takes it as the new value and
  // the other as the base of the percentage.
  const PairedSums sums = paired(current_sums, previous_sums);
  if (sums.empty()) {
    return facts("Es liegen für den aktuellen und den vorherigen Monat keine Payout-Daten vor.",
                 "payouts (leer)", domain());
  }
  return facts(per_currency(sums, payout_sentences), "payouts (manuell erfasst)", domain());
}

std::expected<std::optional<DomainFacts>, db::DbError> FinanceBrain::gather(
    db::Pool& pool, std::string_view scope, std::string_view message, BrainNow now) const {
  if (!mentions_any(message, kBankingWords)) {
    return std::nullopt;
  }
  const Month month = month_of(now);
  MIREVAST_TRY(const auto income, read_pooled(pool, [&](sqlite3* db) {
                 return sum_bank_transactions_by_currency(db, scope, "income", month.first_day(),
                                                          month.last_day());
               }));
  MIREVAST_TRY(const auto expenses, read_pooled(pool, [&](sqlite3* db) {
                 return sum_bank_transactions_by_currency(db, scope, "expense", month.first_day(),
                                                          month.last_day());
               }));
  // A month with income alone or expenses alone still gets its sentence, with 0 for the other
  // side.
  const PairedSums sums = paired(income, expenses);
  if (sums.empty()) {
    return facts("Für den aktuellen Monat sind noch keine Bank-Transaktionen importiert.",
                 "bank_transactions (leer)", domain());
  }
  return facts(per_currency(sums, cashflow_sentence),
               "bank_transactions (importierte Kontoauszüge)", domain());
}

// The moment of the turn is not used: the counts are not limited to a month. The total is added up
// from the status counts, so 3 and 5 leads give 8.
std::expected<std::optional<DomainFacts>, db::DbError> NetworkingBrain::gather(
    db::Pool& pool, std::string_view scope, std::string_view message, BrainNow) const {
  if (!mentions_any(message, kNetworkingWords)) {
    return std::nullopt;
  }
  MIREVAST_TRY(const auto counts,
               read_pooled(pool, [&](sqlite3* db) { return count_leads_by_status(db, scope); }));
  if (counts.empty()) {
    return facts("Es sind noch keine Leads erfasst.", "leads (leer)", domain());
  }
  std::int64_t total = 0;
  std::vector<std::string> parts;
  for (const StatusCount& count : counts) {
    total += count.leads;
    parts.push_back(fmt::format("{}: {}", count.status, count.leads));
  }
  return facts(fmt::format("Insgesamt {} Leads. Nach Status: {}.", total, fmt::join(parts, ", ")),
               "leads", domain());
}

std::expected<std::optional<DomainFacts>, db::DbError> GoalBrain::gather(db::Pool& pool,
                                                                         std::string_view scope,
                                                                         std::string_view message,
                                                                         BrainNow now) const {
  if (!mentions_any(message, kGoalWords)) {
    return std::nullopt;
  }
  // The local date as text, handed to the query to decide which goals are active on that day.
  const std::string today = today_text(now);
  MIREVAST_TRY(const auto goals,
               read_pooled(pool, [&](sqlite3* db) { return load_active_goals(db, scope, today); }));
  if (goals.empty()) {
    return facts("Es sind aktuell keine aktiven Unternehmensziele definiert.",
                 "business_goals (leer)", domain());
  }
  std::vector<std::string> lines;
  for (const ActiveGoal& goal : goals) {
    lines.push_back(goal_line(goal));
  }
  return facts(fmt::format("Aktive Ziele: {}", fmt::join(lines, "; ")), "business_goals", domain());
}

}  // namespace mirevast::brain
