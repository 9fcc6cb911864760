#pragma once
// A loopback stand-in for the user's TradingView relay, for tests and for people trying the
// bridge: health, integrations made, given a new secret and deleted behind the admin key
// ("X-Admin-Key"), events offered after a number and acknowledged behind the integration's
// current secret (a Bearer token), and the webhook TradingView posts alerts to. A test can
// enqueue raw event elements as the relay would send them, make a route fail (a status, a
// stall, an answer cut short, a redirect), let every new integration number its events from 1
// again, and read the log of every request. Never shipped.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class RelayServer {
 public:
  struct Seen {
    std::string method;
    std::string target;  // path and query as sent
    httplib::Headers headers;
    std::string body;

    std::string header(const std::string& name) const;
  };

  // How a route fails while the fault is set.
  struct Fault {
    enum class Kind { status, stall, cut, redirect };
    Kind kind = Kind::status;
    int status = 500;                         // status: the answer's status
    std::string body{};                       // status: its body
    std::chrono::milliseconds delay{10'000};  // stall: how long before answering
  };

  explicit RelayServer(std::string admin_key = "k1", std::uint16_t port = 0);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  std::string base_url() const { return server_->url(""); }

  // Queues an element of the events answer as written, under the relay's number `id`.
  void enqueue(const std::string& integration_id, std::uint64_t id, std::string raw_element);
  // What the webhook does with an alert: the event's number.
  std::optional<std::uint64_t> post_alert(const std::string& integration_id,
                                          const std::string& payload);

  // Every request whose path begins with `path_prefix` fails so until cleared.
  void set_fault(std::string path_prefix, Fault fault);
  void clear_faults();
  // Each new integration numbers its events from 1, as a relay that was set up again would.
  void number_per_integration(bool restart);

  std::vector<Seen> requests() const;
  void clear_log();
  bool has_integration(const std::string& integration_id) const;
  std::optional<std::string> secret_of(const std::string& integration_id) const;
  std::size_t waiting(const std::string& integration_id) const;

 private:
  struct Integration {
    std::string secret;
    std::map<std::uint64_t, std::string> events;  // by number
    std::uint64_t next_number = 1;
  };

  void add_routes(httplib::Server& server);
  void handle(const httplib::Request& request, httplib::Response& response);
  bool apply_fault(const httplib::Request& request, httplib::Response& response);
  void route(const httplib::Request& request, httplib::Response& response);
  void admin(const httplib::Request& request, httplib::Response& response);
  void events(const httplib::Request& request, httplib::Response& response);
  void webhook(const httplib::Request& request, httplib::Response& response);
  void test_api(const httplib::Request& request, httplib::Response& response);
  Integration* authorised(const httplib::Request& request, const std::string& id);
  std::string issue_integration();
  std::uint64_t number_for(Integration& integration);
  std::optional<std::uint64_t> store_alert(const std::string& id, const std::string& payload);

  const std::string admin_key_;
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, Integration> integrations_;
  std::vector<std::pair<std::string, Fault>> faults_;
  std::vector<Seen> seen_;
  std::uint64_t made_ = 0;
  std::uint64_t next_global_number_ = 1;
  bool per_integration_ = false;
  std::unique_ptr<LocalHttpServer> server_;  // last: it stops before the state goes
};

}  // namespace mirevast::testing
