#pragma once
// The browser sign-ins this run has started and not finished, kept in memory only. A start
// draws a random state that the hosted function carries into its return link; a return link
// counts only with the state of a pending start, once, before the start's deadline, and the
// completion takes only the ticket such a link brought. So a link that a foreign page opens
// cannot sign the user into someone else's account.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::shop_sign_in {

class PendingLogins {
 public:
  using Clock = std::chrono::steady_clock;
  // Time for the user to sign in at the store and for the page to complete.
  static constexpr std::chrono::minutes kLifetime{10};

  // Remembers a start whose function answered the transaction.
  void add(std::string state, std::string transaction_id, Clock::time_point now = Clock::now());
  // Forgets a start whose login page could not be opened.
  void remove(std::string_view state);

  // A return link's state: true when it names a pending start that has had no return yet; the
  // start then holds the link's ticket (none when the link brought an error).
  bool accept_return(std::string_view state, std::optional<std::string> ticket,
                     Clock::time_point now = Clock::now());

  // True, and the start is finished, when the ticket came back through an accepted link of a
  // start still within its deadline.
  bool take_returned_ticket(std::string_view ticket, Clock::time_point now = Clock::now());

 private:
  struct Start {
    std::string state;
    std::string transaction_id;
    Clock::time_point deadline;
    bool returned = false;
    std::optional<std::string> ticket;
  };

  void drop_expired(Clock::time_point now);

  std::mutex mutex_;
  std::vector<Start> starts_;
};

// The one set of the running program, shared by the commands and the deep-link handler.
PendingLogins& pending_logins();

}  // namespace mirevast::shop_sign_in
