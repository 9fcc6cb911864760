#pragma once
// The stop handle of whoever holds the microphone: it carries one answer to its owner, true
// (finish and keep what was heard) or false (discard), and an answer of none when it is
// released without being used. Delivering never waits.

#include <functional>
#include <optional>
#include <utility>

namespace mirevast::voice {

class StopSender {
 public:
  using Deliver = std::function<void(std::optional<bool> keep)>;

  explicit StopSender(Deliver deliver) : deliver_(std::move(deliver)) {}
  StopSender(const StopSender&) = delete;
  StopSender& operator=(const StopSender&) = delete;
  ~StopSender() {
    if (deliver_) {
      deliver_(std::nullopt);
    }
  }

  // The first answer counts; a handle is used once.
  void send(bool keep) {
    if (deliver_) {
      std::exchange(deliver_, nullptr)(keep);
    }
  }

 private:
  Deliver deliver_;
};

}  // namespace mirevast::voice
