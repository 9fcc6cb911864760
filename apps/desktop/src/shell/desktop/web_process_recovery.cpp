/*
 * Reloads a web view whose web process has died, unless too many reloads were granted shortly
 * before. Installing connects a handler to the view's termination signal and gives it a reload
 * history on the heap, which the connection owns and deletes when it goes. The handler asks that
 * history before reloading, so each installation counts on its own.
 */
#include "shell/desktop/web_process_recovery.hpp"

#include <chrono>
#include <cstdio>
#include <deque>

namespace mirevast::shell {

namespace {

using Clock = std::chrono::steady_clock;

// Three reloads within a minute: past that the page itself is what crashes.
constexpr std::size_t kReloadsPerWindow = 3;
constexpr auto kReloadWindow = std::chrono::minutes(1);

struct RecentReloads {
  std::deque<Clock::time_point> times;

  bool allow(Clock::time_point now) {
    // Times are added in order, so trimming can stop at the first one still inside the window.
    // After reloads at 0, 20 and 40 seconds, a crash at 50 is refused; one at 61 drops the first
    // and is allowed.
    while (!times.empty() && now - times.front() > kReloadWindow) {
      times.pop_front();
    }
    if (times.size() >= kReloadsPerWindow) {
      // A refusal is not recorded, so only granted reloads use up the limit.
      return false;
    }
    times.push_back(now);
    return true;
  }
};

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  return reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash";
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  // Ended on purpose (the program closing) is not a fault.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;
  }
  if (!static_cast<RecentReloads*>(data)->allow(Clock::now())) {
    std::fprintf(stderr, "Web process ended (%s) again; page left as it is\n", reason_text(reason));
    return;
  }
  std::fprintf(stderr, "Web process ended (%s); page reloaded\n", reason_text(reason));
  webkit_web_view_reload(view);
}

}  // namespace

void install_web_process_recovery(WebKitWebView* view) {
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), new RecentReloads,
      [](gpointer data, GClosure*) { delete static_cast<RecentReloads*>(data); }, GConnectFlags(0));
}

}  // namespace mirevast::shell
