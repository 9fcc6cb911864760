/*
 * Gives each subscriber a queue of its own, which publishing fills and the subscriber's thread
 * empties while waiting on a condition variable. The hub's mutex guards the list of subscribers,
 * each subscription's mutex its queue and closed flag. Where both are held, the hub's is taken
 * first; keep that order, or two threads can deadlock.
 */
#include "shell/event_hub.hpp"

#include <algorithm>

namespace mirevast::shell {

std::optional<std::string> EventHub::Subscription::next(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, timeout, [this] { return closed_ || !queue_.empty(); });
  // Tests the queue, not the flag, so messages queued before closing are still delivered.
  if (queue_.empty()) {
    return std::nullopt;
  }
  std::string message = std::move(queue_.front());
  queue_.pop_front();
  return message;
}

bool EventHub::Subscription::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::shared_ptr<EventHub::Subscription> EventHub::subscribe() {
  auto subscription = std::make_shared<Subscription>();
  std::lock_guard lock(mutex_);
  if (subscribers_.size() >= kMaxSubscribers) {
    close(*subscribers_.front());
    // Only the hub's reference goes; a reader still holding the subscription keeps it alive and
    // finds it closed.
    subscribers_.erase(subscribers_.begin());
  }
  subscribers_.push_back(subscription);
  return subscription;
}

void EventHub::unsubscribe(const std::shared_ptr<Subscription>& subscription) {
  std::lock_guard lock(mutex_);
  std::erase(subscribers_, subscription);
}

void EventHub::publish(const std::string& message) {
  std::lock_guard lock(mutex_);
  for (const auto& subscriber : subscribers_) {
    std::lock_guard inner(subscriber->mutex_);
    // A full queue drops the new message and keeps the older ones.
    if (subscriber->queue_.size() < kMaxQueued) {
      subscriber->queue_.push_back(message);
    }
    subscriber->ready_.notify_one();
  }
}

void EventHub::close_all() {
  std::lock_guard lock(mutex_);
  for (const auto& subscriber : subscribers_) {
    close(*subscriber);
  }
}

void EventHub::close(Subscription& subscription) {
  std::lock_guard lock(subscription.mutex_);
  subscription.closed_ = true;
  subscription.ready_.notify_all();
}

}  // namespace mirevast::shell
