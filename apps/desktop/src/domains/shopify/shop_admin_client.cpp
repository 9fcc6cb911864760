#include "domains/shopify/shop_admin_client.hpp"

#include <cstdlib>

#include "base/try.hpp"
#include "domains/shopify/shop_domain.hpp"
#include "net/body_limits.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kShopInfoFailed = "Shop-Info konnte nicht geladen werden";
constexpr std::string_view kCustomersFailed = "Kundenliste konnte nicht geladen werden";
constexpr std::string_view kCustomersIncomplete =
    "Kundenliste konnte nicht vollständig geladen werden";
constexpr std::uint64_t kRetryAfterSeconds = 2;

std::string api_path(std::string_view resource) {
  return "/admin/api/" + std::string(kShopifyApiVersion) + "/" + std::string(resource);
}

std::expected<net::HttpResponse, ShopifyError> get(const ShopAdmin& admin, const std::string& path,
                                                   std::string_view refusal) {
  net::HttpRequest request;
  request.url = admin.base_address + path;
  request.secret_headers.push_back({"X-Shopify-Access-Token", std::string(admin.access_token)});
  request.body_limit = net::kServiceAnswerLimit;
  request.connect_to = admin.connect_to;
  auto answer = admin.client.send(request);
  if (!answer) {
    return std::unexpected(shopify_error(ShopifyError::Kind::network, answer.error().message));
  }
  if (answer->status == 429) {
    return std::unexpected(rate_limited(kRetryAfterSeconds));
  }
  if (answer->status < 200 || answer->status > 299) {
    return std::unexpected(
        api_error(static_cast<std::uint16_t>(answer->status), std::string(refusal)));
  }
  return std::move(*answer);
}

std::string customers_path(const std::optional<std::string>& cursor) {
  std::string path = api_path("customers.json") + "?limit=" + std::to_string(kCustomerPageSize);
  if (cursor) {
    path += "&page_info=" + *cursor;
  }
  return path;
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

ShopifyError undecodable_answer(std::string reason) {
  return shopify_error(ShopifyError::Kind::network, "error decoding response body: " + reason);
}

void route_to_test_store(ShopAdmin& admin, runtime::RuntimeMode mode) {
  if (mode == runtime::RuntimeMode::production_cloud) {
    return;
  }
  admin.connect_to = environment("MIREVAST_TEST_CONNECT_TO");
}

std::expected<ShopAdmin, ShopifyError> shop_admin_for(std::string_view shop_domain,
                                                      runtime::RuntimeMode mode) {
  MIREVAST_TRY(std::string base, shop_base_address(shop_domain));
  ShopAdmin admin;
  admin.base_address = std::move(base);
  route_to_test_store(admin, mode);
  return admin;
}

Json shop_info_json(const ShopInfo& info) {
  return Json{{"shopDomain", info.shop_domain}, {"shopName", info.shop_name}, {"logoUrl", nullptr}};
}

std::expected<ShopInfo, ShopifyError> fetch_shop_info(const ShopAdmin& admin) {
  MIREVAST_TRY(const auto answer, get(admin, api_path("shop.json"), kShopInfoFailed));
  auto shop = read_shop_answer(answer.body);
  if (!shop) {
    return std::unexpected(undecodable_answer(shop.error()));
  }
  return ShopInfo{shop->myshopify_domain.value_or(shop->domain), shop->name};
}

std::expected<std::vector<ShopifyCustomer>, ShopifyError> fetch_shopify_customers(
    const ShopAdmin& admin) {
  std::vector<ShopifyCustomer> customers;
  std::optional<std::string> cursor;
  for (int pages = 0;; ++pages) {
    if (pages == kMaxCustomerPages) {
      return std::unexpected(api_error(200, "Kundenliste ist ungewöhnlich groß (über " +
                                                std::to_string(kMaxCustomerPages) +
                                                " Seiten) — Abruf abgebrochen."));
    }
    MIREVAST_TRY(const auto answer, get(admin, customers_path(cursor), kCustomersFailed));
    const NextPage next = next_page_info(answer.header("Link"));
    if (next.kind == NextPage::Kind::malformed) {
      return std::unexpected(
          api_error(static_cast<std::uint16_t>(answer.status), std::string(kCustomersIncomplete)));
    }
    auto page = read_customer_page(answer.body);
    if (!page) {
      return std::unexpected(undecodable_answer(page.error()));
    }
    for (RawShopifyCustomer& raw : *page) {
      customers.push_back(to_shopify_customer(std::move(raw)));
    }
    if (next.kind == NextPage::Kind::last) {
      return customers;
    }
    cursor = next.cursor;
  }
}

}  // namespace mirevast::shopify
