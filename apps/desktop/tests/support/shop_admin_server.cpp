#include "support/shop_admin_server.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

namespace {

constexpr std::string_view kCustomersPath = "/admin/api/2026-07/customers.json";

int page_of(const httplib::Request& request) {
  if (!request.has_param("page_info")) {
    return 1;
  }
  const std::string cursor = request.get_param_value("page_info");
  return cursor.starts_with("c") ? std::atoi(cursor.c_str() + 1) : 0;
}

}  // namespace

ShopAdminServer::ShopAdminServer(std::string shop_domain)
    : domain_(std::move(shop_domain)),
      certificates_("shop-admin", "DNS:" + domain_),
      shop_(Json{
          {"name", "Demo-Laden"}, {"domain", "laden.example"}, {"myshopify_domain", domain_}}) {
  auto server = std::make_unique<httplib::SSLServer>(certificates_.certificate().c_str(),
                                                     certificates_.key().c_str());
  server_ = std::make_unique<LocalHttpServer>(
      [this](httplib::Server& routes) {
        routes.Get("/admin/api/2026-07/shop.json",
                   [this](const httplib::Request& request, httplib::Response& response) {
                     log(request);
                     answer_shop(response);
                   });
        routes.Get(std::string(kCustomersPath),
                   [this](const httplib::Request& request, httplib::Response& response) {
                     log(request);
                     answer_customers(request, response);
                   });
      },
      0, std::move(server));
}

ShopAdminServer::~ShopAdminServer() {
  server_.reset();
}

std::string ShopAdminServer::connect_to() const {
  return fmt::format("{}:443:127.0.0.1:{}", domain_, server_->port());
}

std::string ShopAdminServer::ca_file() const {
  return certificates_.ca_file().string();
}

void ShopAdminServer::add_customers(int count) {
  const std::lock_guard lock(mutex_);
  const int first = static_cast<int>(customers_.size()) + 1;
  for (int i = first; i < first + count; ++i) {
    customers_.push_back(Json{{"id", i},
                              {"first_name", "Kim"},
                              {"last_name", fmt::format("Nr{}", i)},
                              {"email", fmt::format("kunde{}@example.test", i)},
                              {"orders_count", i % 5},
                              {"total_spent", "12.50"},
                              {"default_address", {{"country_code", "de"}}}});
  }
}

void ShopAdminServer::add_customer(Json customer) {
  const std::lock_guard lock(mutex_);
  customers_.push_back(std::move(customer));
}

void ShopAdminServer::set_shop(Json shop) {
  const std::lock_guard lock(mutex_);
  shop_ = std::move(shop);
}

void ShopAdminServer::fail_page(int page, int status) {
  const std::lock_guard lock(mutex_);
  failures_[page] = status;
}

void ShopAdminServer::set_link(int page, std::string link) {
  const std::lock_guard lock(mutex_);
  links_[page] = std::move(link);
}

void ShopAdminServer::set_page_body(int page, std::string body) {
  const std::lock_guard lock(mutex_);
  bodies_[page] = std::move(body);
}

std::vector<ShopAdminRequest> ShopAdminServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void ShopAdminServer::log(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back({request.target, request.get_header_value("X-Shopify-Access-Token")});
}

void ShopAdminServer::answer_shop(httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  response.set_content(Json{{"shop", shop_}}.dump(), "application/json");
}

void ShopAdminServer::answer_customers(const httplib::Request& request,
                                       httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  const int page = page_of(request);
  const int size =
      request.has_param("limit") ? std::atoi(request.get_param_value("limit").c_str()) : 50;
  if (auto failure = failures_.find(page); failure != failures_.end()) {
    response.status = failure->second;
    response.set_header("Retry-After", "30");
    response.set_content(R"({"errors":"refused"})", "application/json");
    return;
  }
  const std::size_t from = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
  Json customers = Json::array();
  for (std::size_t i = from; i < customers_.size() && i < from + static_cast<std::size_t>(size);
       ++i) {
    customers.push_back(customers_[i]);
  }
  if (auto link = links_.find(page); link != links_.end()) {
    response.set_header("Link", link->second);
  } else if (from + static_cast<std::size_t>(size) < customers_.size()) {
    response.set_header("Link", fmt::format("<https://{}{}?limit={}&page_info=c{}>; rel=\"next\"",
                                            domain_, kCustomersPath, size, page + 1));
  }
  auto body = bodies_.find(page);
  response.set_content(body != bodies_.end() ? body->second : Json{{"customers", customers}}.dump(),
                       "application/json");
}

}  // namespace mirevast::testing
