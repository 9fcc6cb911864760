/*
 * Keeps the started sign-ins in one list behind a mutex and takes each through add, accept_return
 * and take_returned_ticket, in that order. Those three first drop the starts past their deadline,
 * so no timer is needed.
 */
#include "domains/shop_sign_in/pending_logins.hpp"

#include <openssl/crypto.h>

#include <algorithm>

namespace mirevast::shop_sign_in {

namespace {

// In constant time, so the comparison tells nothing about how much of a guess was right.
bool same_secret(std::string_view a, std::string_view b) {
  // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

void PendingLogins::add(std::string state, std::string transaction_id, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  drop_expired(now);
  starts_.push_back({std::move(state), std::move(transaction_id), now + kLifetime, false, {}});
}

void PendingLogins::remove(std::string_view state) {
  std::lock_guard lock(mutex_);
  std::erase_if(starts_, [&](const Start& start) { return same_secret(start.state, state); });
}

bool PendingLogins::accept_return(std::string_view state, std::optional<std::string> ticket,
                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  drop_expired(now);
  auto found = std::ranges::find_if(
      starts_, [&](const Start& start) { return same_secret(start.state, state); });
  // A second return is refused even if the first brought no ticket, so a held ticket is never
  // replaced.
  if (found == starts_.end() || found->returned) {
    return false;
  }
  // The start stays listed until its ticket is taken or it expires; one that returned without a
  // ticket can only expire.
  found->returned = true;
  found->ticket = std::move(ticket);
  return true;
}

bool PendingLogins::take_returned_ticket(std::string_view ticket, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  drop_expired(now);
  auto found = std::ranges::find_if(starts_, [&](const Start& start) {
    return start.returned && start.ticket && same_secret(*start.ticket, ticket);
  });
  if (found == starts_.end()) {
    return false;
  }
  // Erasing makes the ticket count once: a second call with it finds nothing and returns false.
  starts_.erase(found);
  return true;
}

void PendingLogins::drop_expired(Clock::time_point now) {
  // The deadline itself is already too late: a start added at 12:00 is gone at exactly 12:10.
  std::erase_if(starts_, [&](const Start& start) { return start.deadline <= now; });
}

PendingLogins& pending_logins() {
  static PendingLogins logins;
  return logins;
}

}  // namespace mirevast::shop_sign_in
