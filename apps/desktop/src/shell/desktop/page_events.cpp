/*
 * Carries events and channel messages to the page as "mirevast-bridge" DOM events run through the
 * web view. emit and send_channel post to the main loop, where listened_ and held_links_ are used
 * without a lock.
 */
#include "shell/desktop/page_events.hpp"

#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "shell/desktop/main_loop.hpp"

namespace mirevast::shell {

void PageEvents::attach(WebKitWebView* view) {
  view_ = view;
}

void PageEvents::emit(std::string_view name, const Json& payload) {
  // The work holds this, so the object must outlive everything posted.
  post_to_main([this, name = std::string(name), payload] { deliver_event(name, payload); });
}

void PageEvents::send_channel(const Json& id, const Json& message) {
  post_to_main([this, frame = Json{{"kind", "channel"}, {"id", id}, {"message", message}}] {
    run_in_page(frame);
  });
}

void PageEvents::page_listens(const std::string& name) {
  // Must come before the loop below: deliver_event would otherwise put each link back and the loop
  // would not end.
  listened_.insert(name);
  if (name != shop_sign_in::kShopAuthEvent) {
    return;
  }
  while (!held_links_.empty()) {
    deliver_event(name, held_links_.front());
    held_links_.pop_front();
  }
}

void PageEvents::page_replaced() {
  listened_.clear();
  std::lock_guard lock(page_mutex_);
  // Holders of the old flag see true for good; the next page gets a fresh one.
  page_gone_->store(true);
  page_gone_ = std::make_shared<std::atomic<bool>>(false);
}

std::shared_ptr<const std::atomic<bool>> PageEvents::page_gone_flag() {
  std::lock_guard lock(page_mutex_);
  return page_gone_;
}

void PageEvents::deliver_event(const std::string& name, const Json& payload) {
  // Other events are sent even if nobody listens.
  if (name == shop_sign_in::kShopAuthEvent && !listened_.contains(name)) {
    held_links_.push_back(payload);
    return;
  }
  run_in_page(Json{{"kind", "event"}, {"name", name}, {"payload", payload}});
}

void PageEvents::run_in_page(const Json& frame) {
  if (view_ == nullptr) {
    return;
  }
  // JSON serves as the script's object literal; invalid UTF-8 is replaced, where dump would
  // otherwise throw.
  std::string script = "window.dispatchEvent(new CustomEvent(\"mirevast-bridge\",{detail:" +
                       frame.dump(-1, ' ', false, Json::error_handler_t::replace) + "}));";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace mirevast::shell
