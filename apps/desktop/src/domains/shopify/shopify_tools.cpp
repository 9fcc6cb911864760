/*
 * Answers two read-only agent tools and registers them in the tool registry. The status tool turns
 * the stored connection's state into a German sentence plus JSON. The customer tool loads the
 * connection, then its token, then the shop's address, fetches the customers, and only then
 * filters and pages them in memory. A step that fails ends the call with a failed outcome carrying
 * a readable text, so later steps can rely on the earlier ones.
 */
#include "domains/shopify/shopify_tools.hpp"

#include <algorithm>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/shopify/shop_admin_client.hpp"
#include "domains/shopify/shop_domain.hpp"
#include "domains/shopify/shop_status.hpp"
#include "runtime/app_state.hpp"
#include "tools/paged_list.hpp"

namespace mirevast::shopify {

using namespace tools;

namespace {

std::string status_message(const shopify::ShopStatusView& view) {
  using Status = shopify::ShopStatus;
  // Empty quotation marks result when the view has no shop, but the two states that name no shop
  // do not use this text.
  const std::string shop = "„" + view.shop.value_or("") + "“";
  switch (view.status) {
    case Status::not_configured:
      return "Kein Shop verbunden und keine Zugangsdaten hinterlegt.";
    case Status::ready:
      return "Zugangsdaten hinterlegt, aber noch kein Shop verbunden.";
    case Status::connected:
      return "Mit dem Shop " + shop + " verbunden.";
    case Status::token_expired:
      return "Die Verbindung zum Shop " + shop + " ist abgelaufen.";
    case Status::permission_error:
      return "Die Verbindung zum Shop " + shop + " besteht, aber es fehlen Berechtigungen.";
    case Status::reconnect_required:
      return "Der Shop " + shop +
             " war verbunden, das Zugangstoken fehlt jetzt — eine erneute Anmeldung ist nötig.";
  }
  return {};
}

constexpr std::string_view kNoShop =
    "Kein Shop verbunden — dafür muss zuerst ein Shopify-Konto verbunden werden.";
constexpr std::string_view kTokenGone =
    "Der Shop war verbunden, das Zugangstoken fehlt jetzt — eine erneute Anmeldung ist nötig.";
constexpr std::string_view kTokenUnreadable =
    "Das Zugangstoken des Shops konnte nicht gelesen werden.";
constexpr std::string_view kCustomerNoun = "Kund(e/en)";

// The names that are there, else the e-mail, else "Kunde <id>".
std::string customer_display_name(const shopify::ShopifyCustomer& customer) {
  std::string name = customer.first_name.value_or("");
  if (customer.last_name) {
    // The space is added only after a first name, so a customer with just the last name "Meier"
    // gives "Meier" and not " Meier".
    name += (name.empty() ? "" : " ") + *customer.last_name;
  }
  // Names made only of white space become empty here and so fall through to the e-mail or the id.
  name = std::string(base::trim_white_space(name));
  if (!name.empty()) {
    return name;
  }
  return customer.email.value_or("Kunde " + std::to_string(customer.id));
}

// The needle must already be in lower case, as only the customer's side is converted here. Names
// and e-mails match on a part, the id only as a whole: "123" does not find customer 1234. The
// e-mail has its own test because the display name contains it only when both names are missing.
// An empty needle matches everyone.
bool matches(const shopify::ShopifyCustomer& customer, const std::string& needle) {
  return needle.empty() || base::to_lower(customer_display_name(customer)).contains(needle) ||
         (customer.email && base::to_lower(*customer.email).contains(needle)) ||
         std::to_string(customer.id) == needle;
}

Json customer_item(const shopify::ShopifyCustomer& customer) {
  // The id goes out as text, so a reader that keeps numbers as doubles cannot lose digits of a
  // large one.
  return Json{
      {"id", std::to_string(customer.id)},   {"name", customer_display_name(customer)},
      {"email", or_null(customer.email)},    {"orders_count", customer.orders_count},
      {"total_spent", customer.total_spent}, {"country_code", or_null(customer.country_code)}};
}

// The trimmed query; none when absent, not a text or blank.
std::optional<std::string> query_argument(const Json& arguments) {
  // The order matters: contains is meaningful only for an object, and a const object may be
  // indexed only by a key it has.
  if (!arguments.is_object() || !arguments.contains("query") || !arguments["query"].is_string()) {
    return std::nullopt;
  }
  std::string query(base::trim_white_space(arguments["query"].get<std::string>()));
  return query.empty() ? std::nullopt : std::optional(std::move(query));
}

ToolOutcome customers_outcome(const std::vector<shopify::ShopifyCustomer>& customers,
                              const Json& arguments) {
  const std::optional<std::string> query = query_argument(arguments);
  const std::string needle = base::to_lower(query.value_or(""));
  // Holds pointers into customers to spare copies, so that vector must stay unchanged until the
  // page is built. All matches are collected, not just one page, because the outcome reports their
  // total.
  std::vector<const shopify::ShopifyCustomer*> found;
  for (const shopify::ShopifyCustomer& customer : customers) {
    if (matches(customer, needle)) {
      found.push_back(&customer);
    }
  }
  const std::int64_t page = list_page_argument(arguments);
  // Pages count from 1: page 1 starts at offset 0 and page 3 skips two full pages. A page below 1
  // would make the product negative and the cast huge, so the argument must be at least 1.
  const auto offset = static_cast<std::size_t>((page - 1) * kListPageSize);
  std::vector<Json> items;
  // A page past the last match yields no items, while the total below still gives the full number
  // of matches.
  for (std::size_t i = offset; i < found.size() && i < offset + kListPageSize; ++i) {
    items.push_back(customer_item(*found[i]));
  }
  // Two counts go out: the number of matches, which paging refers to, and customers_total, the
  // number before filtering.
  ToolOutcome outcome =
      paged_list_outcome({kCustomerNoun, "shop", true, static_cast<std::int64_t>(found.size()),
                          page, std::move(items)},
                         Json{{"customers_total", customers.size()}, {"query", or_null(query)}});
  // Replaces the message only when a query was given, so a shop without customers is not reported
  // as a failed search.
  if (found.empty() && query) {
    outcome.message = "Kein Kunde passt zu „" + *query + "“. Der Shop hat " +
                      std::to_string(customers.size()) + " Kunden insgesamt.";
  }
  return outcome;
}

}  // namespace

ArmResult shop_status_arm(const ArmInput& input) {
  // The scope is dereferenced unchecked here and in the customer tool; both are registered with
  // Needs::account_scope, and that entry must stay for the dereference to hold.
  auto view = shopify::read_shop_status(input.state, *input.scope);
  if (!view) {
    return failed_outcome(shopify::describe(view.error()));
  }
  // "connected" is true for the one status connected. With permission_error it is false although
  // the message says the connection exists, so a reader who needs the difference must look at
  // "status".
  return ok_outcome(status_message(*view),
                    Json{{"store", "device"},
                         {"status", shopify::shop_status_name(view->status)},
                         {"connected", view->status == shopify::ShopStatus::connected},
                         {"shop", or_null(view->shop)}});
}

ArmResult shop_customers_arm(const ArmInput& input) {
  // The result has two layers: the outer one says whether reading worked, the inner one whether a
  // connection exists. The token below follows the same pattern, so each needs two checks with
  // different texts.
  auto connection = shopify::load_account_connection(input.state, *input.scope);
  if (!connection) {
    return failed_outcome(shopify::describe(connection.error()));
  }
  if (!*connection) {
    return failed_outcome(std::string(kNoShop));
  }
  auto token = shopify::load_connection_token(input.state, *input.scope, **connection);
  if (!token) {
    return failed_outcome(std::string(kTokenUnreadable));
  }
  if (!*token) {
    return failed_outcome(std::string(kTokenGone));
  }
  auto base = shopify::shop_base_address((*connection)->shop_domain);
  if (!base) {
    return failed_outcome(shopify::invalid_shop_domain_text(base.error().detail));
  }
  shopify::ShopAdmin admin;
  admin.base_address = std::move(*base);
  // view() refers to the text held by token, which therefore has to live until the fetch below has
  // returned.
  admin.access_token = (*token)->view();
  // Comes after the address is set and before the fetch, so that any change it makes for the
  // runtime mode takes effect on the request.
  shopify::route_to_test_store(admin, input.state.runtime_mode);
  auto customers = shopify::fetch_shopify_customers(admin);
  if (!customers) {
    return failed_outcome(shopify::describe(customers.error()));
  }
  return customers_outcome(*customers, input.call.arguments);
}

namespace {

// The schema admits only "query" and "page", with pages from 1 to 20, and requires neither. The
// argument names must match those that query_argument and the paging code read.
constexpr ToolSpec kShopCustomersTool = catalogue_entry(
    {"shop_customers", RiskTier::read},
    {"", "list_shopify_customers", "get_shopify_connection get_cloud_shop_connection"},
    {"Listet die Kunden aus dem verbundenen Shop.", "Ein verbundener Shop.",
     "Kunden mit ID und E-Mail, seitenweise ab Seite 1; ohne Verbindung eine "
     "benannte Voraussetzung."},
    R"json({"type":"object","properties":{"query":{"type":"string"},"page":{"type":"integer","minimum":1,"maximum":20}},"additionalProperties":false})json");
constexpr ToolSpec kShopStatusTool = catalogue_entry(
    {"shop_status", RiskTier::read}, {"get_shopify_status", "", "refresh_shopify_shop_info"},
    {"Zeigt, ob und mit welchem Shop das Konto verbunden ist.", "Keine.",
     "Verbindungszustand mit Shop-Namen, oder ausdrücklich „nicht verbunden“."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");

// Ties each catalogue entry to the function that runs it. The array has static storage, so it
// outlives any registry that refers to it.
constexpr Tool kShopifyTools[] = {
    {kShopCustomersTool, {.needs = Needs::account_scope, .arm = shop_customers_arm}},
    {kShopStatusTool, {.needs = Needs::account_scope, .arm = shop_status_arm}},
};

}  // namespace

void register_shopify_tools(ToolRegistry& registry) {
  registry.add("commerce", Place::device, kShopifyTools);
}

}  // namespace mirevast::shopify
