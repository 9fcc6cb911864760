#pragma once
// A stand-in for a store's Admin REST API over TLS on 127.0.0.1: a certificate for the shop's
// name signed by a CA made with openssl for this server alone, the shop answer, and a customer
// list served in pages of the requested size along a "Link" header cursor. A test may have a
// page answer with a status of its choice, replace a page's "Link" header, and read what
// arrived. The program reaches it through connect_to() (net::HttpRequest), trusting ca_file():
// the test process does for as long as the server lives (net::trust_extra_ca_file), a program
// through MIREVAST_TEST_CA_FILE; a browser through the same mapping.
//
// The store's OAuth of one app: its authorize page sends the browser straight back to the
// redirect address with a fresh code and the state it was given (or a refusal, or a forged
// state), and its token exchange takes exactly {"client_id", "client_secret", "code"} as JSON,
// each code once and only for the client id it was issued to. The exchange can be made to fail
// in the ways a store fails (ExchangeFault); a redirect points at a decoy port that counts what
// reaches it.

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/test_certificates.hpp"

namespace mirevast::testing {

class LocalHttpServer;

struct ShopAdminRequest {
  std::string target;  // path and query as sent
  std::string access_token;
  std::string method;
  std::string body;
};

enum class ExchangeFault {
  none,
  rate_limited,             // 429 without Retry-After
  rate_limited_30,          // 429, Retry-After: 30
  rate_limited_unreadable,  // 429, Retry-After: abc
  refused,                  // 401, body "nope"
  no_scope,                 // 200 without "scope"
  not_json,                 // 200 with a body that is not JSON
  redirected,               // 307 to the decoy port
};

class ShopAdminServer {
 public:
  explicit ShopAdminServer(std::string shop_domain = "demo.myshopify.com");
  ~ShopAdminServer();
  ShopAdminServer(const ShopAdminServer&) = delete;
  ShopAdminServer& operator=(const ShopAdminServer&) = delete;

  // "<shop>:443:127.0.0.1:<port>" and the CA's PEM file.
  std::string connect_to() const;
  std::string ca_file() const;

  // Customers 1…count: "Kim" and "Nr<i>", "kunde<i>@example.test", i % 5 orders, "12.50",
  // country "de".
  void add_customers(int count);
  void add_customer(Json customer);
  void set_shop(Json shop);
  // The shop answer is this status with a small body instead; 0 answers the shop again.
  void fail_shop(int status);
  // Page n (from 1) answers this status with a small body instead.
  void fail_page(int page, int status);
  // Page n's "Link" header instead of the cursor link.
  void set_link(int page, std::string link);
  // Page n's body instead of its customers.
  void set_page_body(int page, std::string body);

  // The app whose codes the store issues and exchanges.
  void set_app(std::string client_id, std::string client_secret);
  // The next authorize answer carries this `error` instead of a code, or this state instead of
  // the one it was given.
  void refuse_next_sign_in(std::string error);
  void forge_next_state(std::string state);
  void set_exchange_fault(ExchangeFault fault);
  // The scope text a successful exchange grants.
  void set_granted_scope(std::string scope);

  std::vector<ShopAdminRequest> requests() const;
  std::vector<ShopAdminRequest> requests_to(std::string_view path) const;
  // The access tokens issued, in order.
  std::vector<std::string> issued_tokens() const;
  int decoy_hits() const;

 private:
  void log(const httplib::Request& request);
  void answer_shop(httplib::Response& response);
  void answer_customers(const httplib::Request& request, httplib::Response& response);
  void answer_authorize(const httplib::Request& request, httplib::Response& response);
  void answer_exchange(const httplib::Request& request, httplib::Response& response);
  bool answer_fault(httplib::Response& response);

  std::string domain_;
  TestCertificates certificates_;
  std::string trusted_before_;  // the authority the process trusted before this server
  mutable std::mutex mutex_;
  std::vector<Json> customers_;
  Json shop_;
  int shop_failure_ = 0;
  std::map<int, int> failures_;
  std::map<int, std::string> links_;
  std::map<int, std::string> bodies_;
  std::vector<ShopAdminRequest> requests_;
  std::string client_id_ = "id";
  std::string client_secret_ = "secret";
  std::optional<std::string> refusal_;
  std::optional<std::string> forged_state_;
  ExchangeFault fault_ = ExchangeFault::none;
  std::string granted_scope_ = "read_orders,read_customers,read_products";
  std::map<std::string, std::string> codes_;  // code → the client id it was issued to
  std::vector<std::string> tokens_;
  int decoy_hits_ = 0;
  std::unique_ptr<LocalHttpServer> decoy_;
  std::unique_ptr<LocalHttpServer> server_;
};

}  // namespace mirevast::testing
