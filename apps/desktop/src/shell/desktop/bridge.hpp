#pragma once
// The command bridge of window "main": a script message handler named "mirevast" that takes the
// message's JSON text and whose reply carries {ok, value} or {ok: false, error}. Only the page
// of window "main" at the application's own origin is answered. A large message (a file's
// bytes) is read off the main loop. While the start-up works, the page's commands wait for it: the
// page shows the start's splash meanwhile.

#include <functional>
#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/startup.hpp"
#include "shell/desktop/fed_arguments.hpp"
#include "shell/desktop/page_events.hpp"

namespace mirevast::shell {

struct BridgeTarget {
  WebKitWebView* view = nullptr;
  GtkWindow* window = nullptr;
  std::shared_ptr<PageEvents> events;
  app::App* app = nullptr;  // set once the start-up has built it (start_bridge)
  FedArguments fed;         // arguments the page sends in pieces, read on the main loop
  // The page's commands while the start-up works, answered once it is done.
  std::vector<std::function<void()>> held{};
};

// Registers the handler on the view's content manager; the target outlives the view.
void install_bridge(WebKitUserContentManager* manager, BridgeTarget* target);

// Main thread: the start-up has built the program; the commands the page sent meanwhile go to it.
void start_bridge(BridgeTarget& target, app::App* app);

}  // namespace mirevast::shell
