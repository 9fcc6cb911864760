#pragma once
// A stand-in for a store's Admin REST API over TLS on 127.0.0.1: a certificate for the shop's
// name signed by a CA made with openssl for this server alone, the shop answer, and a customer
// list served in pages of the requested size along a "Link" header cursor. A test may have a
// page answer with a status of its choice, replace a page's "Link" header, and read what
// arrived. The program reaches it through connect_to() and ca_file() (net::HttpRequest).

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/test_certificates.hpp"

namespace mirevast::testing {

class LocalHttpServer;

struct ShopAdminRequest {
  std::string target;  // path and query as sent
  std::string access_token;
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
  // Page n (from 1) answers this status with a small body instead.
  void fail_page(int page, int status);
  // Page n's "Link" header instead of the cursor link.
  void set_link(int page, std::string link);
  // Page n's body instead of its customers.
  void set_page_body(int page, std::string body);

  std::vector<ShopAdminRequest> requests() const;

 private:
  void log(const httplib::Request& request);
  void answer_shop(httplib::Response& response);
  void answer_customers(const httplib::Request& request, httplib::Response& response);

  std::string domain_;
  TestCertificates certificates_;
  mutable std::mutex mutex_;
  std::vector<Json> customers_;
  Json shop_;
  std::map<int, int> failures_;
  std::map<int, std::string> links_;
  std::map<int, std::string> bodies_;
  std::vector<ShopAdminRequest> requests_;
  std::unique_ptr<LocalHttpServer> server_;
};

}  // namespace mirevast::testing
