#pragma once
// A queue of messages from any number of senders to one receiver, for threads that hand each
// other events (the audio callbacks, a listening turn, a forwarder). It closes for the receiver
// once every sender is gone and the queue is drained; sending fails once the receiver is gone.
// Unbounded: a receiver that is busy lets messages pile up rather than block the audio thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace mirevast::voice {

namespace queue_detail {

template <typename T>
struct State {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<T> messages;
  std::size_t senders = 0;
  bool receiver_gone = false;
};

}  // namespace queue_detail

template <typename T>
class QueueSender {
 public:
  explicit QueueSender(std::shared_ptr<queue_detail::State<T>> state) : state_(std::move(state)) {
    const std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
  QueueSender(const QueueSender& other) : QueueSender(other.state_) {}
  // The moved-from sender no longer counts: it can neither send nor keep the queue open.
  QueueSender(QueueSender&& other) noexcept : state_(std::move(other.state_)) {}
  QueueSender& operator=(const QueueSender&) = delete;
  ~QueueSender() {
    if (!state_) {
      return;
    }
    {
      const std::lock_guard lock(state_->mutex);
      --state_->senders;
    }
    state_->arrived.notify_all();
  }

  // False, with the message dropped, when the receiver is gone.
  bool send(T message) const {
    if (!state_) {
      return false;
    }
    {
      const std::lock_guard lock(state_->mutex);
      if (state_->receiver_gone) {
        return false;
      }
      state_->messages.push_back(std::move(message));
    }
    state_->arrived.notify_one();
    return true;
  }

 private:
  std::shared_ptr<queue_detail::State<T>> state_;
};

template <typename T>
class QueueReceiver {
 public:
  using Clock = std::chrono::steady_clock;

  // A message, or none when every sender is gone (closed) or the deadline passed (not closed).
  struct Received {
    std::optional<T> message;
    bool closed = false;
  };

  explicit QueueReceiver(std::shared_ptr<queue_detail::State<T>> state)
      : state_(std::move(state)) {}
  QueueReceiver(QueueReceiver&&) noexcept = default;
  QueueReceiver& operator=(QueueReceiver&&) noexcept = default;
  ~QueueReceiver() {
    if (state_) {
      const std::lock_guard lock(state_->mutex);
      state_->receiver_gone = true;
      state_->messages.clear();
    }
  }

  // Waits as long as it takes; none once the queue is closed.
  std::optional<T> receive() { return receive_until(Clock::time_point::max()).message; }

  Received receive_until(Clock::time_point deadline) {
    std::unique_lock lock(state_->mutex);
    const auto ready = [this] { return !state_->messages.empty() || state_->senders == 0; };
    if (deadline == Clock::time_point::max()) {
      state_->arrived.wait(lock, ready);
    } else if (!state_->arrived.wait_until(lock, deadline, ready)) {
      return {};
    }
    if (state_->messages.empty()) {
      return {std::nullopt, true};
    }
    Received received{std::move(state_->messages.front())};
    state_->messages.pop_front();
    return received;
  }

 private:
  std::shared_ptr<queue_detail::State<T>> state_;
};

template <typename T>
std::pair<QueueSender<T>, QueueReceiver<T>> make_message_queue() {
  auto state = std::make_shared<queue_detail::State<T>>();
  return {QueueSender<T>(state), QueueReceiver<T>(state)};
}

}  // namespace mirevast::voice
