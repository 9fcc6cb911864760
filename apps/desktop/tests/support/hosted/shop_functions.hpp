#pragma once
// The hosted shop sign-in functions on the loopback backend: password sign-in of a store's
// customer, the browser sign-in's start and ticket exchange, and the status of the hosted
// side. A customer signs into the cloud account of the backend user with the same address; the
// "browser" of a test is return_link(), which gives the link the store's page would open.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

struct ShopTransaction {
  std::string id;
  std::string state;   // as the program sent it
  std::string ticket;  // one use
};

class ShopFunctions {
 public:
  explicit ShopFunctions(HostedBackend& backend);

  // A store customer whose account is the backend user with this address.
  void add_customer(const std::string& email, const std::string& password,
                    std::optional<std::string> display_name = std::nullopt);
  // The address the start answers; "{state}" stands for the state that came with it.
  void set_login_url(std::string url) { login_url_ = std::move(url); }
  void set_status(Json status) { status_ = std::move(status); }

  // The last transaction the start opened.
  std::optional<ShopTransaction> last_start() const;
  // "mirevast://auth/complete?ticket=<its ticket>&state=<its state>".
  std::string return_link(const ShopTransaction& transaction) const;

 private:
  HostedReply password_login(const HostedCall& call);
  HostedReply start(const HostedCall& call);
  HostedReply exchange(const HostedCall& call);
  // {"ok": true, the session members} for the backend user with this address.
  Json session_answer(const std::string& email);

  struct Customer {
    std::string password;
    std::optional<std::string> display_name;
  };

  HostedBackend& backend_;
  mutable std::mutex mutex_;
  std::map<std::string, Customer> customers_;
  std::map<std::string, std::string> ticket_owners_;  // ticket → customer address
  std::optional<ShopTransaction> last_start_;
  std::string login_url_ = "https://shop.example.test/account/login?state={state}";
  Json status_ = Json{{"storeDomain", "laden.myshopify.com"},
                      {"customerAccountApiConfigured", true},
                      {"adminApiConfigured", false}};
};

}  // namespace mirevast::testing
