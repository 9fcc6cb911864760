#pragma once
// A loopback stand-in for the hosted backend the program's cloud account lives on: the
// authentication service, REST access to tables and database functions, and hosted functions,
// over an in-memory SQLite database, served on 127.0.0.1 from a thread of its own from
// construction to destruction. Every request needs the publishable key in "apikey"; the REST
// and function routes need a bearer token from the authentication routes, and a request sees
// and changes only the rows of its user's organisations (see row_rules.hpp).
//
// A test creates the tables of its domain with execute(), adds users and organisations,
// registers the database functions and hosted functions its client calls, and may then read
// what arrived (requests()) or order faults (add_fault()).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/auth_store.hpp"
#include "support/hosted/handler_table.hpp"
#include "support/hosted/hosted_call.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/hosted/memory_database.hpp"
#include "support/hosted/request_log.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {

struct HostedUser {
  std::string email = {};
  std::string password = {};
  std::string id = {};            // empty: a fresh uuid
  std::string status = "active";  // its row in mirevast_account_states
  bool email_confirmed = true;    // an unconfirmed address cannot sign in
};

struct HostedBackendOptions {
  std::uint16_t port = 0;            // 0: any free port
  std::string publishable_key = {};  // empty: a random key of the usual form
};

class HostedBackend {
 public:
  explicit HostedBackend(HostedBackendOptions options = {});
  HostedBackend(const HostedBackend&) = delete;
  HostedBackend& operator=(const HostedBackend&) = delete;

  std::string url() const;            // http://127.0.0.1:<port>
  std::string functions_url() const;  // url() + "/functions/v1"
  std::uint16_t port() const { return server_.port(); }
  // The backend gone from the network (its port closed) and back on the same port, with its
  // accounts, sessions and tables as they were.
  void go_away() { server_.close_port(); }
  void come_back() { server_.open_port(); }
  const std::string& publishable_key() const { return key_; }

  // Accounts and organisations. add_user answers the user's id and throws
  // std::invalid_argument when the address is taken.
  std::string add_user(const HostedUser& user);
  void confirm_email(const std::string& email);
  void add_organization(const std::string& id, const std::string& name);
  void add_membership(const std::string& user_id, const std::string& organization_id,
                      const std::string& role = "member");
  // Of access tokens issued from now on; 0 or less makes them expired on arrival.
  void set_access_token_lifetime(std::chrono::seconds lifetime);
  // Whether a sign-up must confirm its address first (answered with a user and no session).
  void set_email_confirmation(bool required);
  // A new session of a known user, as the password sign-in answers it, without a request
  // (and without asking whether the address is confirmed).
  Json session_for(const std::string& email);

  // The database, outside the row rules. Both throw std::runtime_error on an SQL error;
  // query answers the rows as the REST routes show them.
  void execute(std::string_view sql);
  Json query(std::string_view sql, const std::vector<Json>& params = {});

  // "POST /rest/v1/rpc/<name>" and "/functions/v1/<name>[/…]"; a later registration of the
  // same name replaces the earlier one.
  void on_rpc(std::string name, HostedHandler handler);
  void on_function(std::string name, HostedHandler handler,
                   FunctionAccess access = FunctionAccess::signed_in);

  std::vector<LoggedRequest> requests() const { return log_.entries(); }
  void clear_requests() { log_.clear(); }
  void add_fault(HostedFault fault) { faults_.add(std::move(fault)); }
  void clear_faults() { faults_.clear(); }
  // The most rows one table read answers, as the service's row limit caps them; 0: no cap.
  void set_max_rows(std::int64_t rows) { max_rows_.store(rows); }
  // Whether a table read may add up a column ("amount_cents.sum()"); a service that does not
  // refuses such a read as the real one does with its aggregates switched off.
  void set_sums_allowed(bool allowed) { sums_allowed_.store(allowed); }

 private:
  void serve(const httplib::Request& received, httplib::Response& response);
  void serve_checked(const httplib::Request& request, httplib::Response& response);

  std::string key_;
  hosted::MemoryDatabase db_;
  hosted::AuthStore auth_;
  hosted::HandlerTable handlers_;
  RequestLog log_;
  FaultTable faults_;
  std::atomic<std::int64_t> max_rows_{0};
  std::atomic<bool> sums_allowed_{true};
  LocalHttpServer server_;  // last, since it serves from everything above
};

}  // namespace mirevast::testing
