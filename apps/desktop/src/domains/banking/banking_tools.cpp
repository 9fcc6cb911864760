/*
 * Answers the agent's two banking tool calls against the hosted backend and registers both tools.
 * Listing reads a period from the call's arguments, fetches one page and turns its rows into JSON
 * items; categorising matches the asked name against the fetched categories and then writes the id
 * it found. Both arms take settings and access token from the input's cloud account, which the
 * tool table requires through Needs::cloud_access. Texts for the user are German, and a backend
 * error reaches them as the message of its banking failure.
 */
#include "domains/banking/banking_tools.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/banking/banking_error_commands.hpp"
#include "domains/banking/transaction_category.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::banking {

using namespace tools;

namespace {

constexpr std::string_view kBookingNoun = "Umsatz/Umsätze";

std::string banking_text(cloud::CloudError error) {
  return banking::to_failure(banking::banking_error(std::move(error))).message;
}

// The category id and its confidence keep their keys and hold null when the booking has none, so
// each item has the same shape.
Json listed_booking(const banking::BankTransactionRow& row) {
  return Json{{"id", row.id},
              {"occurred_on", row.occurred_on},
              {"description", row.description},
              {"amount_cents", row.amount_cents},
              {"currency", row.currency},
              {"direction", row.direction},
              {"category_id", or_null(row.category_id)},
              {"category_confidence_pct", or_null(row.category_confidence_pct)}};
}

// Quotes the name as it was asked, before trimming and lowering. The joined names are views into
// categories, so the text has to be built while that vector lives.
std::string unknown_category_text(std::string_view asked,
                                  const std::vector<banking::TransactionCategoryRow>& categories) {
  if (categories.empty()) {
    return fmt::format("„{}“ ist keine Kategorie in diesem Konto, und es gibt noch keine.", asked);
  }
  std::vector<std::string_view> names;
  for (const auto& category : categories) {
    names.push_back(category.name);
  }
  return fmt::format("„{}“ ist keine Kategorie in diesem Konto. Vorhanden: {}.", asked,
                     fmt::join(names, ", "));
}

}  // namespace

ArmResult bank_transactions_arm(const ArmInput& input) {
  const ReadPeriod period = read_period(input.call.arguments);
  auto page = banking::fetch_cloud_bank_transactions_page(input.cloud->settings,
                                                          input.cloud->session.access_token.view(),
                                                          period.from, period.to, kMostListedItems);
  if (!page) {
    return failed_outcome(banking_text(std::move(page).error()));
  }
  std::vector<Json> items;
  // The page was already requested with this limit; the check keeps the list within it even if
  // more rows arrive.
  for (const banking::BankTransactionRow& row : page->rows) {
    if (items.size() == kMostListedItems) {
      break;
    }
    items.push_back(listed_booking(row));
  }
  // The count comes from the backend's total and the rows received, not from items, so cutting the
  // list above does not lower it.
  const auto [exact, count] = cloud_list_count(page->total, page->rows.size());
  return period_list_outcome(kBookingNoun, kStoreCloud, period, exact, count, std::move(items));
}

// The name is resolved to an id before anything is written: a failed category read or an unknown
// name returns early and leaves the booking as it was.
ArmResult bank_categorise_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const std::string transaction_id = argument_text(arguments, "transaction_id");
  const std::string asked = argument_text(arguments, "category");
  // Both sides are compared in lower case, so " MIETE " finds a category stored as "Miete".
  const std::string wanted = base::to_lower(base::trim_white_space(asked));
  const std::string_view token = input.cloud->session.access_token.view();
  auto categories = banking::fetch_cloud_transaction_categories(input.cloud->settings, token);
  if (!categories) {
    return failed_outcome(banking_text(std::move(categories).error()));
  }
  // If two names differ only in case, the first one in the fetched order is taken.
  const auto found = std::ranges::find_if(
      *categories, [&](const auto& category) { return base::to_lower(category.name) == wanted; });
  // An unknown name is answered like a missing category field, with the existing names in the text
  // to choose from.
  if (found == categories->end()) {
    return missing_fields_outcome(unknown_category_text(asked, *categories), {"category"});
  }
  auto changed = banking::set_cloud_transaction_category(input.cloud->settings, token,
                                                         transaction_id, found->id);
  // A failed write leaves as the error of the ArmResult, whereas the failed reads in both arms are
  // returned as outcomes.
  if (!changed) {
    return std::unexpected(banking_text(std::move(changed).error()));
  }
  // Confirms with the stored spelling, not the asked one. found points into categories, which must
  // therefore stay unchanged until here.
  return ok_outcome(
      fmt::format("Umsatz {} ist jetzt „{}“.", transaction_id, found->name),
      Json{{"transaction_id", transaction_id}, {"category", found->name}, {"store", kStoreCloud}});
}

namespace {

using Ask = ArgumentCheck::Kind;

// The arm has no blank test of its own; each entry pairs an argument with the question that asks
// for it.
constexpr ArgumentCheck kBankCategoriseChecks[] = {
    {Ask::text_blank, "transaction_id",
     "Welcher Umsatz? Ich brauche seine ID aus der Umsatzliste."},
    {Ask::text_blank, "category", "Welche Kategorie?"},
};

// The schema requires neither day, so a call without from or to still fits it and read_period has
// to settle the period.
constexpr ToolSpec kBankTransactionsTool = catalogue_entry(
    {"bank_transactions", RiskTier::read},
    {"list_bank_transactions_in_range", "list_cloud_bank_transactions_in_range",
     "list_bank_imports list_cloud_bank_imports list_transaction_categories "
     "list_cloud_transaction_categories"},
    {"Listet Bankumsätze in einem Zeitraum, mit Kategorien.",
     "Mindestens ein Kontoauszug wurde importiert.", "Umsätze mit Datum, Betrag und Kategorie."},
    R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json");
constexpr ToolSpec kBankCategoriseTool = catalogue_entry(
    {"bank_categorise", RiskTier::low_write, "banking invoices"},
    {"set_transaction_category", "set_cloud_transaction_category"},
    {"Ordnet einem Bankumsatz eine Kategorie zu.", "Der Umsatz existiert.",
     "Ein erneutes Lesen zeigt die neue Kategorie."},
    R"json({"type":"object","properties":{"transaction_id":{"type":"string"},"category":{"type":"string"}},"required":["transaction_id","category"],"additionalProperties":false})json");

constexpr Tool kBankingTools[] = {
    {kBankTransactionsTool, {.needs = Needs::cloud_access, .arm = bank_transactions_arm}},
    {kBankCategoriseTool,
     {.needs = Needs::cloud_access, .checks = kBankCategoriseChecks, .arm = bank_categorise_arm}},
};

}  // namespace

void register_banking_tools(ToolRegistry& registry) {
  registry.add("banking", Place::hosted, kBankingTools);
}

}  // namespace mirevast::banking
