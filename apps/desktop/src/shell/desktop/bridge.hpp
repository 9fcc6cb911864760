#pragma once
// The command bridge of window "main": a script message handler named "mirevast" that takes the
// message's JSON text and whose reply carries {ok, value} or {ok: false, error}. Only the page
// of window "main" at the application's own origin is answered. A large message (a file's
// bytes) is read off the main loop.

#include <memory>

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
  app::App* app = nullptr;  // set once the start-up has built it
  FedArguments fed;         // arguments the page sends in pieces, read on the main loop
};

// Registers the handler on the view's content manager; the target outlives the view.
void install_bridge(WebKitUserContentManager* manager, BridgeTarget* target);

}  // namespace mirevast::shell
