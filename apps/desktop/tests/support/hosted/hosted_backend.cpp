/*
 * Runs the loopback service: every request enters at serve, which logs it, applies an ordered
 * fault and checks the key, and serve_checked then picks the route by path prefix. The methods a
 * test calls change the same accounts, database, handlers and settings that the routes read, from
 * a different thread than the server's. Most of them hand the work to the member that holds the
 * state.
 */
#include "support/hosted/hosted_backend.hpp"

#include <stdexcept>

#include "support/hosted/account_tables.hpp"
#include "support/hosted/auth_answers.hpp"
#include "support/hosted/auth_routes.hpp"
#include "support/hosted/bearer_identity.hpp"
#include "support/hosted/call_routes.hpp"
#include "support/hosted/json_answer.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rest_routes.hpp"
#include "support/hosted/row_range_server.hpp"

namespace mirevast::testing {

namespace {

// The form of the service's publishable keys: a 15-character prefix and 31 more characters.
std::string new_publishable_key() {
  return "mv_publishable_" + hosted::random_token(31);
}

}  // namespace

// Members are built in the order of their declaration, so the key is moved out of the options
// before the server reads the port from them; the move touches only the string.
HostedBackend::HostedBackend(HostedBackendOptions options)
    : key_(options.publishable_key.empty() ? new_publishable_key()
                                           : std::move(options.publishable_key)),
      db_(hosted::account_tables_schema()),
      server_(
          [this](httplib::Server& server) {
            // Each method gets one pattern that matches every path, which leaves all routing to
            // serve and lets unknown paths be logged and faulted too.
            const auto handler = [this](const httplib::Request& request,
                                        httplib::Response& response) { serve(request, response); };
            server.Get(".*", handler)
                .Post(".*", handler)
                .Put(".*", handler)
                .Patch(".*", handler)
                .Delete(".*", handler);
          },
          options.port, std::make_unique<hosted::RowRangeServer>()) {}

std::string HostedBackend::url() const {
  return server_.url("");
}

std::string HostedBackend::functions_url() const {
  return server_.url("/functions/v1");
}

std::string HostedBackend::add_user(const HostedUser& user) {
  const auto account = hosted::register_account(
      auth_, db_, {user.id, user.email, user.password, user.email_confirmed, ""}, user.status);
  // No account comes back when the address or the id is already taken; a test hears of it as an
  // exception rather than going on with a wrong id.
  if (!account) {
    throw std::invalid_argument("a user with this address or id exists: " + user.email);
  }
  return account->id;
}

void HostedBackend::confirm_email(const std::string& email) {
  if (!auth_.confirm_email(email)) {
    throw std::invalid_argument("no user with this address: " + email);
  }
}

void HostedBackend::add_organization(const std::string& id, const std::string& name) {
  hosted::insert_organization(db_, id, name);
}

void HostedBackend::add_membership(const std::string& user_id, const std::string& organization_id,
                                   const std::string& role) {
  hosted::insert_membership(db_, user_id, organization_id, role);
}

void HostedBackend::set_access_token_lifetime(std::chrono::seconds lifetime) {
  auth_.set_access_token_lifetime(lifetime);
}

void HostedBackend::set_email_confirmation(bool required) {
  auth_.set_email_confirmation(required);
}

Json HostedBackend::session_for(const std::string& email) {
  const auto session = auth_.issue(email);
  if (!session) {
    throw std::invalid_argument("no user with this address: " + email);
  }
  return hosted::token_answer(*session);
}

void HostedBackend::execute(std::string_view sql) {
  db_.execute(sql);
}

Json HostedBackend::query(std::string_view sql, const std::vector<Json>& params) {
  return db_.query(sql, params);
}

void HostedBackend::on_rpc(std::string name, HostedHandler handler) {
  handlers_.set_rpc(std::move(name), std::move(handler));
}

void HostedBackend::on_function(std::string name, HostedHandler handler, FunctionAccess access) {
  handlers_.set_function(std::move(name), {std::move(handler), access});
}

void HostedBackend::serve(const httplib::Request& received, httplib::Response& response) {
  const httplib::Request request = hosted::with_range_header(received);
  // Logging comes first, so requests() also shows those that a fault answers or that are refused
  // for their key.
  log_.record(request);
  const auto fault = faults_.take(request.method, request.path);
  // When apply_fault returns true the response is settled and no route runs, so the tables stay as
  // they were. Faults are taken before the key check and so also meet requests without a valid
  // key.
  if (fault && apply_fault(*fault, response)) {
    return;
  }
  const std::string key = request.get_header_value("apikey");
  // A missing header reads as an empty string, and key_ is never empty because the constructor
  // replaces an empty one, so a request without a key cannot match.
  if (key != key_) {
    hosted::answer_json(
        response, 401,
        {{"message", key.empty() ? "No API key found in request" : "Invalid API key"}});
    return;
  }
  serve_checked(request, response);
  // The route has already run here, so whatever finish_fault does to the response, the changes the
  // request made to the database stand.
  if (fault) {
    finish_fault(*fault, response);
  }
}

// A request that carries the publishable key.
void HostedBackend::serve_checked(const httplib::Request& request, httplib::Response& response) {
  const std::string_view path = request.path;
  // The function and REST routes share this lookup of the caller. Functions receive it
  // unevaluated, because each is registered with its own access rule.
  const hosted::Identities identities(auth_, db_);
  if (path.starts_with(hosted::kAuthPrefix)) {
    hosted::serve_auth(auth_, db_, request, response);
  } else if (path.starts_with(hosted::kFunctionsPrefix)) {
    hosted::serve_function(handlers_, identities, request, response);
  } else if (!path.starts_with(hosted::kRestPrefix)) {
    // This comes before the bearer check, so an unknown path answers 404 whether or not the caller
    // is signed in.
    hosted::answer_json(response, 404, {{"message", "no route for " + request.path}});
  } else if (const auto user = identities.of(request); !user) {
    hosted::answer_rest_error(response, user.error());
  } else if (path.starts_with(hosted::kRpcPrefix)) {
    hosted::serve_rpc(handlers_, *user, request, response);
  } else {
    // Database functions live under the REST prefix as well, so their prefix has to be tested
    // before this branch takes the rest as tables. The two settings are read once per request; a
    // change by the test applies to table requests that get here afterwards.
    hosted::serve_table(db_, *user, request, response, {max_rows_.load(), sums_allowed_.load()});
  }
}

}  // namespace mirevast::testing
