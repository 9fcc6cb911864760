#include "support/shop_admin_server.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "net/http_client.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {

namespace {

constexpr std::string_view kCustomersPath = "/admin/api/2026-07/customers.json";
constexpr std::string_view kAuthorizePath = "/admin/oauth/authorize";
constexpr std::string_view kExchangePath = "/admin/oauth/access_token";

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
  decoy_ = std::make_unique<LocalHttpServer>([this](httplib::Server& routes) {
    routes.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
      const std::lock_guard lock(mutex_);
      ++decoy_hits_;
      response.status = 404;
      return httplib::Server::HandlerResponse::Handled;
    });
  });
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
        routes.Get(std::string(kAuthorizePath),
                   [this](const httplib::Request& request, httplib::Response& response) {
                     log(request);
                     answer_authorize(request, response);
                   });
        routes.Post(std::string(kExchangePath),
                    [this](const httplib::Request& request, httplib::Response& response) {
                      log(request);
                      answer_exchange(request, response);
                    });
      },
      0, std::move(server));
  trusted_before_ = net::trust_extra_ca_file(certificates_.ca_file().string());
}

ShopAdminServer::~ShopAdminServer() {
  server_.reset();
  net::trust_extra_ca_file(trusted_before_);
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

void ShopAdminServer::fail_shop(int status) {
  const std::lock_guard lock(mutex_);
  shop_failure_ = status;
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

void ShopAdminServer::set_app(std::string client_id, std::string client_secret) {
  const std::lock_guard lock(mutex_);
  client_id_ = std::move(client_id);
  client_secret_ = std::move(client_secret);
}

void ShopAdminServer::refuse_next_sign_in(std::string error) {
  const std::lock_guard lock(mutex_);
  refusal_ = std::move(error);
}

void ShopAdminServer::forge_next_state(std::string state) {
  const std::lock_guard lock(mutex_);
  forged_state_ = std::move(state);
}

void ShopAdminServer::set_exchange_fault(ExchangeFault fault) {
  const std::lock_guard lock(mutex_);
  fault_ = fault;
}

void ShopAdminServer::set_granted_scope(std::string scope) {
  const std::lock_guard lock(mutex_);
  granted_scope_ = std::move(scope);
}

std::vector<ShopAdminRequest> ShopAdminServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ShopAdminRequest> ShopAdminServer::requests_to(std::string_view path) const {
  const std::lock_guard lock(mutex_);
  std::vector<ShopAdminRequest> found;
  for (const ShopAdminRequest& request : requests_) {
    if (std::string_view(request.target).substr(0, request.target.find('?')) == path) {
      found.push_back(request);
    }
  }
  return found;
}

std::vector<std::string> ShopAdminServer::issued_tokens() const {
  const std::lock_guard lock(mutex_);
  return tokens_;
}

int ShopAdminServer::decoy_hits() const {
  const std::lock_guard lock(mutex_);
  return decoy_hits_;
}

void ShopAdminServer::log(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back({request.target, request.get_header_value("X-Shopify-Access-Token"),
                       request.method, request.body});
}

void ShopAdminServer::answer_authorize(const httplib::Request& request,
                                       httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  std::string location = request.get_param_value("redirect_uri");
  if (refusal_) {
    location += "?error=" + *std::exchange(refusal_, std::nullopt);
  } else {
    const std::string code = fmt::format("code-{}", codes_.size() + 1);
    codes_[code] = request.get_param_value("client_id");
    const std::string state = forged_state_ ? *std::exchange(forged_state_, std::nullopt)
                                            : request.get_param_value("state");
    location += "?code=" + code + "&state=" + state;
  }
  response.status = 302;
  response.set_header("Location", location);
}

bool ShopAdminServer::answer_fault(httplib::Response& response) {
  switch (fault_) {
    case ExchangeFault::none:
      return false;
    case ExchangeFault::rate_limited:
      response.status = 429;
      break;
    case ExchangeFault::rate_limited_30:
      response.status = 429;
      response.set_header("Retry-After", "30");
      break;
    case ExchangeFault::rate_limited_unreadable:
      response.status = 429;
      response.set_header("Retry-After", "abc");
      break;
    case ExchangeFault::refused:
      response.status = 401;
      response.set_content("nope", "text/plain");
      break;
    case ExchangeFault::no_scope:
      response.set_content(R"({"access_token":"shpat_unscoped"})", "application/json");
      break;
    case ExchangeFault::not_json:
      response.set_content("<html>store</html>", "text/html");
      break;
    case ExchangeFault::redirected:
      response.status = 307;
      response.set_header("Location",
                          fmt::format("http://127.0.0.1:{}{}", decoy_->port(), kExchangePath));
      break;
  }
  return true;
}

void ShopAdminServer::answer_exchange(const httplib::Request& request,
                                      httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  if (answer_fault(response)) {
    return;
  }
  const Json body = Json::parse(request.body, nullptr, false);
  const bool exact = body.is_object() && body.size() == 3 && body.contains("client_id") &&
                     body.contains("client_secret") && body.contains("code") &&
                     body["client_id"].is_string() && body["client_secret"].is_string() &&
                     body["code"].is_string();
  const auto code = exact ? codes_.find(body["code"].get<std::string>()) : codes_.end();
  if (code == codes_.end() || code->second != body["client_id"] ||
      body["client_id"] != client_id_ || body["client_secret"] != client_secret_) {
    response.status = 400;
    response.set_content(R"({"error":"invalid_request"})", "application/json");
    return;
  }
  codes_.erase(code);
  tokens_.push_back(fmt::format("shpat_{}", tokens_.size() + 1));
  response.set_content(Json{{"access_token", tokens_.back()}, {"scope", granted_scope_}}.dump(),
                       "application/json");
}

void ShopAdminServer::answer_shop(httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  if (shop_failure_ != 0) {
    response.status = shop_failure_;
    response.set_content(R"({"errors":"refused"})", "application/json");
    return;
  }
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
