#pragma once
// Events and channel messages from the back end into the page of window "main", as
// "mirevast-bridge" DOM events. The events of sign-in return links are held back until the page
// listens for them, so a link that started the program or came with a second start is not lost
// while the page loads.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "base/json.hpp"
#include "runtime/events.hpp"

namespace mirevast::shell {

class PageEvents : public runtime::EventSink {
 public:
  // Main thread; the view lives as long as the process.
  void attach(WebKitWebView* view);
  // Any thread.
  void emit(std::string_view name, const Json& payload) override;
  void send_channel(const Json& id, const Json& message);
  // Main thread: the page announced a listener, or a new document replaced the page.
  void page_listens(const std::string& name);
  void page_replaced();
  // Any thread: the flag a call from the page now in view holds; it is set once a new document
  // replaces that page, for nobody is left to take the answer.
  std::shared_ptr<const std::atomic<bool>> page_gone_flag();

 private:
  void deliver_event(const std::string& name, const Json& payload);
  void run_in_page(const Json& frame);

  WebKitWebView* view_ = nullptr;
  std::set<std::string> listened_;
  std::deque<Json> held_links_;
  std::mutex page_mutex_;
  std::shared_ptr<std::atomic<bool>> page_gone_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace mirevast::shell
