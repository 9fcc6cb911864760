/*
 * Plays a customer sign-in through functions registered on the backend. password_login answers
 * with a session directly, while start creates a transaction whose ticket exchange later trades
 * for a session. Customers, ticket owners, the last start and the status are shared between the
 * handlers and the test's own calls, and are guarded by mutex_.
 */
#include "support/hosted/shop_functions.hpp"

#include "support/hosted/random_text.hpp"

namespace mirevast::testing {

namespace {

// A body that is no object, a missing member and a non-text member all come back as the empty
// string.
std::string text_member(const Json& body, const char* name) {
  return body.is_object() && body.contains(name) && body[name].is_string()
             ? body[name].get<std::string>()
             : std::string();
}

std::string with_state(std::string url, const std::string& state) {
  if (const auto at = url.find("{state}"); at != std::string::npos) {
    // 7 is the length of "{state}". Only the first occurrence is replaced, and a URL without one
    // is returned unchanged.
    url.replace(at, 7, state);
  }
  return url;
}

HostedReply refused(int status, std::string_view reason) {
  return {status, Json{{"ok", false}, {"reason", reason}}.dump()};
}

}  // namespace

// The handlers capture this, so the object must stay alive and in place for as long as the backend
// may call them.
ShopFunctions::ShopFunctions(HostedBackend& backend) : backend_(backend) {
  const auto open = FunctionAccess::publishable_key;
  backend_.on_function(
      "shopify-customer-password-login", [this](const HostedCall& c) { return password_login(c); },
      open);
  backend_.on_function(
      "shopify-customer-auth-start", [this](const HostedCall& c) { return start(c); }, open);
  backend_.on_function(
      "shopify-customer-session-exchange", [this](const HostedCall& c) { return exchange(c); },
      open);
  backend_.on_function(
      "shopify-customer-auth-status",
      [this](const HostedCall&) {
        std::lock_guard lock(mutex_);
        return HostedReply{200, status_.dump()};
      },
      open);
}

void ShopFunctions::add_customer(const std::string& email, const std::string& password,
                                 std::optional<std::string> display_name) {
  std::lock_guard lock(mutex_);
  // Adding an email again replaces both its password and its display name.
  customers_[email] = {password, std::move(display_name)};
}

std::optional<ShopTransaction> ShopFunctions::last_start() const {
  std::lock_guard lock(mutex_);
  return last_start_;
}

std::string ShopFunctions::return_link(const ShopTransaction& transaction) const {
  return "mirevast://auth/complete?ticket=" + transaction.ticket + "&state=" + transaction.state;
}

// Reads customers_ without locking, so the caller must hold mutex_, as password_login and exchange
// do. The email must be a known customer, since at throws otherwise.
Json ShopFunctions::session_answer(const std::string& email) {
  const Json token = backend_.session_for(email);
  return Json{
      {"ok", true},
      {"accessToken", token["access_token"]},
      {"refreshToken", token["refresh_token"]},
      {"expiresIn", token["expires_in"]},
      {"userId", token["user"]["id"]},
      {"email", email},
      {"displayName", customers_.at(email).display_name ? Json(*customers_.at(email).display_name)
                                                        : Json(nullptr)}};
}

HostedReply ShopFunctions::password_login(const HostedCall& call) {
  std::lock_guard lock(mutex_);
  const auto customer = customers_.find(text_member(call.body, "email"));
  // An unknown email and a wrong password get the same answer.
  if (customer == customers_.end() ||
      customer->second.password != text_member(call.body, "password")) {
    return refused(401, "invalid_credentials");
  }
  return {200, session_answer(customer->first).dump()};
}

HostedReply ShopFunctions::start(const HostedCall& call) {
  std::lock_guard lock(mutex_);
  const std::string state = text_member(call.body, "state");
  ShopTransaction transaction{"tx-" + hosted::random_token(12), state, hosted::random_token(24)};
  // The ticket belongs to the customer that customers_ lists first, so with a single customer it
  // is that one. With none, the ticket gets no owner and exchange refuses it with 401.
  if (!customers_.empty()) {
    ticket_owners_[transaction.ticket] = customers_.begin()->first;
  }
  // The reply below leaves out the ticket. A test gets it from last_start and can pass that
  // transaction to return_link to form the link that completes the sign-in.
  last_start_ = transaction;
  return {200, Json{{"ok", true},
                    {"loginUrl", with_state(login_url_, state)},
                    {"transactionId", transaction.id}}
                   .dump()};
}

HostedReply ShopFunctions::exchange(const HostedCall& call) {
  std::lock_guard lock(mutex_);
  const auto owner = ticket_owners_.find(text_member(call.body, "ticket"));
  if (owner == ticket_owners_.end()) {
    return refused(401, "invalid_or_expired_ticket");
  }
  // Copied because the erase destroys the entry it comes from. Erasing makes the ticket good for
  // one exchange; a second try answers 401.
  const std::string email = owner->second;
  ticket_owners_.erase(owner);
  return {200, session_answer(email).dump()};
}

}  // namespace mirevast::testing
