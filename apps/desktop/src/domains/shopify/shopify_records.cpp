/*
 * Reads customer pages and the shop's identity from JSON answers, reshapes customers for output,
 * and finds the next page's cursor in a "Link" header. Both answer readers first take one named
 * member out of the envelope and then check it against a record form that lists the expected
 * fields and their types. The header search stands apart from the JSON: it walks the
 * comma-separated parts and tells a finished list from a link it cannot follow. Nothing here does
 * any network work or keeps state beyond the constant forms.
 */
#include "domains/shopify/shopify_records.hpp"

#include <algorithm>

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kNextMark = "rel=\"next\"";
constexpr std::string_view kCursorKey = "page_info=";

const base::RecordForm<RawShopifyAddress>& address_form() {
  // Built on the first call and kept for the rest of the program, so the reference returned here
  // stays valid and customer_form can hold a pointer to it.
  static const base::RecordForm<RawShopifyAddress> form{
      "RawShopifyAddress",
      {base::json_only_field("country_code", &RawShopifyAddress::country_code,
                             base::OptionalTextForm{})}};
  return form;
}

const base::RecordForm<RawShopifyCustomer>& customer_form() {
  using base::json_only_field;
  using Raw = RawShopifyCustomer;
  // The forms decide what an answer may leave out: names, e-mail and default_address use optional
  // forms, while id, orders_count and total_spent do not. total_spent is read as text, so no
  // amount is rounded through a floating-point number.
  static const base::RecordForm<Raw> form{
      "RawShopifyCustomer",
      {json_only_field("id", &Raw::id, base::Int64Form{}),
       json_only_field("first_name", &Raw::first_name, base::OptionalTextForm{}),
       json_only_field("last_name", &Raw::last_name, base::OptionalTextForm{}),
       json_only_field("email", &Raw::email, base::OptionalTextForm{}),
       json_only_field("orders_count", &Raw::orders_count, base::Int64Form{}),
       json_only_field("total_spent", &Raw::total_spent, base::TextForm{}),
       json_only_field("default_address", &Raw::default_address,
                       base::OptionalRecordForm<RawShopifyAddress>{&address_form()})}};
  return form;
}

const base::RecordForm<ShopPayload>& shop_form() {
  using base::json_only_field;
  static const base::RecordForm<ShopPayload> form{
      "ShopPayload",
      {json_only_field("name", &ShopPayload::name, base::TextForm{}),
       json_only_field("domain", &ShopPayload::domain, base::TextForm{}),
       json_only_field("myshopify_domain", &ShopPayload::myshopify_domain,
                       base::OptionalTextForm{})}};
  return form;
}

// The body as JSON, refusing a member named twice; the envelope's one member.
std::expected<Json, std::string> envelope_member(std::string_view body, std::string_view envelope,
                                                 const char* member) {
  auto value = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!value) {
    return std::unexpected(base::describe(value.error()));
  }
  // This check has to come before the member lookup, since an answer can be valid JSON and still
  // be a list or a bare value.
  if (!value->is_object()) {
    return std::unexpected(base::not_a_record(*value, envelope));
  }
  // Only presence is tested. A member that is there but null passes, and the caller's own check of
  // its type has to judge it.
  if (!value->contains(member)) {
    return std::unexpected(base::missing_field(member));
  }
  // Moved out rather than copied, as the parsed document is dropped on return anyway.
  return std::move((*value)[member]);
}

// "%" and "=" are allowed because the cursor is kept exactly as it stood in the link, never
// percent-decoded. "&", "?", "/" and spaces are not in the set.
bool is_cursor_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("_.~=%-").find(c) != std::string_view::npos;
}

bool is_plain_header(std::string_view value) {
  // Bytes from 128 up fail whether char is signed or not: they are either negative, so below 32,
  // or above 126.
  return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 32 && c <= 126); });
}

// What one rel="next" part says: a cursor, nothing usable (a later part may still), or a
// link without an address or query, which ends the search.
struct PartCursor {
  bool broken = false;
  std::optional<std::string> cursor;
};

PartCursor cursor_of(std::string_view part) {
  const std::size_t open = part.find('<');
  const std::size_t close = part.find('>');
  // Also catches a ">" that stands before the "<", where the length computed below would wrap
  // around. For "<>" the check passes with an empty address, which then fails for want of a "?".
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 1) {
    return {true, std::nullopt};
  }
  const std::string_view url = part.substr(open + 1, close - open - 1);
  const std::size_t question = url.find('?');
  if (question == std::string_view::npos) {
    return {true, std::nullopt};
  }
  std::string_view query = url.substr(question + 1);
  // Anything from a second "?" on is cut off: "page_info=abc?x=1" leaves "page_info=abc". Without
  // one, find returns npos and substr keeps the whole query.
  query = query.substr(0, query.find('?'));
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    // The size must exceed the key's, so an empty "page_info=" does not count and the search goes
    // on. The key must open the piece: in "limit=50&page_info=abc" the first piece is passed over
    // and the second gives "abc".
    if (piece.size() > kCursorKey.size() && piece.starts_with(kCursorKey)) {
      return {false, std::string(piece.substr(kCursorKey.size()))};
    }
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
  }
  // A well-formed link without a cursor is not broken, so the caller moves on to later parts.
  return {};
}

}  // namespace

std::expected<std::vector<RawShopifyCustomer>, std::string> read_customer_page(
    std::string_view body) {
  MIREVAST_TRY(const Json customers, envelope_member(body, "CustomersEnvelope", "customers"));
  if (!customers.is_array()) {
    return std::unexpected(std::string("invalid type: expected a sequence of customers"));
  }
  std::vector<RawShopifyCustomer> page;
  page.reserve(customers.size());
  for (const Json& element : customers) {
    // One customer that does not fit the form refuses the whole page, so a caller never gets a
    // list with silent gaps.
    MIREVAST_TRY(auto customer, base::parse_record_object(customer_form(), element));
    page.push_back(std::move(customer));
  }
  return page;
}

std::expected<ShopPayload, std::string> read_shop_answer(std::string_view body) {
  MIREVAST_TRY(const Json shop, envelope_member(body, "ShopEnvelope", "shop"));
  return base::parse_record_object(shop_form(), shop);
}

ShopifyCustomer to_shopify_customer(RawShopifyCustomer raw) {
  std::optional<std::string> country;
  if (raw.default_address && raw.default_address->country_code) {
    // Trimming comes before the length check: " de " becomes "DE" and is kept, while "DEU" or a
    // blank code leaves the country unset. The customer itself is kept either way.
    std::string code = base::to_upper(base::trim_white_space(*raw.default_address->country_code));
    if (code.size() == 2) {
      country = std::move(code);
    }
  }
  return ShopifyCustomer{
      raw.id,           std::move(raw.first_name),  std::move(raw.last_name), std::move(raw.email),
      raw.orders_count, std::move(raw.total_spent), std::move(country)};
}

Json shopify_customer_json(const ShopifyCustomer& customer) {
  return Json{{"id", customer.id},
              {"firstName", or_null(customer.first_name)},
              {"lastName", or_null(customer.last_name)},
              {"email", or_null(customer.email)},
              {"ordersCount", customer.orders_count},
              {"totalSpent", customer.total_spent},
              {"countryCode", or_null(customer.country_code)}};
}

NextPage next_page_info(std::optional<std::string_view> link) {
  // Without the mark the list is finished, whatever else the header holds. The byte check comes
  // afterwards, so unusual bytes in a header with no next link do not turn a last page into an
  // error.
  if (!link || link->find(kNextMark) == std::string_view::npos) {
    return {};
  }
  if (!is_plain_header(*link)) {
    return {NextPage::Kind::malformed, {}};
  }
  std::string_view rest = *link;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    // The rest is advanced before any continue below, so each pass shortens it and the loop ends.
    // With a "previous" part, a comma and a "next" part, the first pass skips the former and the
    // second reads the latter.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (part.find(kNextMark) == std::string_view::npos) {
      continue;
    }
    PartCursor found = cursor_of(part);
    if (found.broken) {
      return {NextPage::Kind::malformed, {}};
    }
    if (!found.cursor) {
      continue;
    }
    // Keeps the promise NextPage makes about its cursor; one character outside the set gives up on
    // the link instead of dropping that character.
    if (!std::ranges::all_of(*found.cursor, is_cursor_char)) {
      return {NextPage::Kind::malformed, {}};
    }
    return {NextPage::Kind::next, std::move(*found.cursor)};
  }
  // The mark was found, but each part carrying it had an address without a cursor. Returning
  // Kind::last here would present a cut-off list as complete.
  return {NextPage::Kind::malformed, {}};
}

}  // namespace mirevast::shopify
