#pragma once
// What the window benchmarks read of a running window: its process tree's memory and the CPU
// of its web processes, from /proc, and the processor time of the program's own processes over
// a span; whether the display shows its page at all, by a word of the page beside the sidebar;
// the owner's hand on the pointer and a click on a word where the screen shows it; the
// greetings passed by a complete identity, so that the window opens on its pages; and payouts
// seeded into the loopback hosted backend.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "figures.hpp"
#include "support/desktop_session.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/screen_picture.hpp"

namespace mirevast::bench {

using namespace std::chrono_literals;

inline constexpr int kCpuSamples = 10;

// Ends a program started for a figure, and waits until it has.
inline void stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Empty when the process ended before or while it was read (the read then fails).
inline std::string proc_file(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  try {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// The number after "<key>" in /proc/<pid>/<file> ("VmRSS:" of status, "Pss:" of smaps_rollup).
inline long proc_field(pid_t pid, const std::string& file, const std::string& key) {
  const std::string text = proc_file(pid, file);
  const auto at = text.find("\n" + key);
  return at == std::string::npos ? 0 : std::atol(text.c_str() + at + key.size() + 1);
}

inline std::string command_name(pid_t pid) {
  std::string name = proc_file(pid, "comm");
  return name.empty() ? name : name.substr(0, name.size() - 1);
}

// The process and all its descendants, from the parents named in /proc/<pid>/stat.
inline std::vector<pid_t> process_tree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (!std::all_of(name.begin(), name.end(), ::isdigit)) {
      continue;
    }
    const std::string stat = proc_file(std::stoi(name), "stat");
    const auto close = stat.rfind(')');
    char state = 0;
    pid_t parent = 0;
    if (close != std::string::npos &&
        std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2) {
      children.emplace(parent, std::stoi(name));
    }
  }
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) {
      tree.push_back(it->second);
    }
  }
  return tree;
}

// One field of the processes' /proc/<pid>/smaps_rollup ("Pss:", "Anonymous:"), added up.
inline double smaps_rollup_mib(const std::vector<pid_t>& pids, const std::string& key) {
  long kib = 0;
  for (pid_t pid : pids) {
    kib += proc_field(pid, "smaps_rollup", key);
  }
  return kib / 1024.0;
}

inline double tree_pss_mib(pid_t root) {
  return smaps_rollup_mib(process_tree(root), "Pss:");
}

// The tree's web processes: the pages' own, where a page's memory and drawing lie.
inline std::vector<pid_t> web_processes(pid_t root) {
  std::vector<pid_t> web;
  for (pid_t pid : process_tree(root)) {
    if (command_name(pid).starts_with("WebKitWebProces")) {
      web.push_back(pid);
    }
  }
  return web;
}

// The anonymous memory of the tree's web processes: the pages' heaps, caches and drawn buffers.
// Unlike PSS it does not move with how the shared libraries' pages happen to be split among
// the processes of the machine, so it is the steady figure of what a page costs.
inline double web_process_anon_mib(pid_t root) {
  return smaps_rollup_mib(web_processes(root), "Anonymous:");
}

// User and system clock ticks of the tree's web processes so far.
inline long web_process_ticks(pid_t root) {
  long ticks = 0;
  for (pid_t pid : web_processes(root)) {
    const std::string stat = proc_file(pid, "stat");
    const auto close = stat.rfind(')');
    unsigned long user = 0;
    unsigned long system = 0;
    // Fields 14 and 15 of the stat line; the scan starts at field 3.
    std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                &user, &system);
    ticks += static_cast<long>(user + system);
  }
  return ticks;
}

// Median CPU of the tree's web processes over one-second samples, in % of one core.
inline double web_process_cpu_percent(pid_t root) {
  const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
  std::vector<double> samples;
  long before = web_process_ticks(root);
  for (int i = 0; i < kCpuSamples; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1s);
    const long after = web_process_ticks(root);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    samples.push_back(100.0 * static_cast<double>(after - before) / ticks_per_second / seconds);
    before = after;
  }
  return median(samples);
}

// Processor seconds of the window's own processes: the program, its web processes and its
// network process. The driver and the display beside them are not the program's.
struct WindowCpu {
  double program = 0;
  double web = 0;
  double network = 0;

  double total() const { return program + web + network; }
  WindowCpu since(const WindowCpu& before) const {
    return {program - before.program, web - before.web, network - before.network};
  }
};

// What the processes below `root` have used so far, each since it started; a process that has
// ended counts no more. The bare window of the floors counts as the program it stands in for.
inline WindowCpu window_cpu(pid_t root) {
  WindowCpu cpu;
  for (pid_t pid : process_tree(root)) {
    const std::string name = command_name(pid);
    const double seconds = process_cpu_us(pid) / 1e6;
    if (name.starts_with("WebKitWebProces")) {
      cpu.web += seconds;
    } else if (name.starts_with("WebKitNetworkP")) {
      cpu.network += seconds;
    } else if (name.starts_with("mirevast") || name.starts_with("blank_webkit")) {
      cpu.program += seconds;
    }
  }
  return cpu;
}

// The window's processor time over the span, each process's part in % of one core; `total()`
// is what the window costs the machine.
inline WindowCpu window_cpu_percent(pid_t root, std::chrono::seconds span) {
  const auto start = std::chrono::steady_clock::now();
  const WindowCpu before = window_cpu(root);
  std::this_thread::sleep_for(span);
  const WindowCpu used = window_cpu(root).since(before);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {100.0 * used.program / seconds, 100.0 * used.web / seconds,
          100.0 * used.network / seconds};
}

// Window "main"'s sidebar, and the part beside it where the open page stands: the sidebar is
// 15rem wide from 64rem of the window's width, 4rem from 40rem, and absent below.
inline int sidebar_width_px(const testing::ScreenRect& window) {
  return window.width >= 1024 ? 240 : window.width >= 640 ? 64 : 0;
}
inline testing::ScreenRect sidebar_of(const testing::ScreenRect& window) {
  return {window.x, window.y, sidebar_width_px(window), window.height};
}
inline testing::ScreenRect page_of(const testing::ScreenRect& window) {
  const int sidebar = sidebar_width_px(window);
  return {window.x + sidebar, window.y, window.width - sidebar, window.height};
}

// Whether the display shows the open page with the word on it (read beside the sidebar, whose
// entries stand on every page), waiting for it up to `limit`.
inline bool shows_page_word(const std::string& display, const std::string& word,
                            std::chrono::milliseconds limit = 0ms) {
  return testing::wait_for_picture(
             display,
             [&word](const testing::ScreenPicture& picture) {
               return picture.find_word(word, page_of(picture.area())).has_value();
             },
             limit)
      .has_value();
}

// Whether the display shows the window's page with the word on it, read from the screen's own
// pixels; if not, the benchmark is skipped: a window that draws nothing costs little and proves
// nothing.
inline bool page_drawn(benchmark::State& state, const std::string& display,
                       const std::string& word) {
  if (shows_page_word(display, word)) {
    return true;
  }
  const std::string why = "the page was not drawn on the display (no \"" + word + "\" on it)";
  state.SkipWithError(why.c_str());
  return false;
}
inline bool page_drawn(benchmark::State& state, const testing::DesktopSession& session,
                       const std::string& word) {
  return page_drawn(state, session.display(), word);
}

// Where the display shows the word, in the sidebar or on the page beside it, within `limit`.
enum class WindowPart { sidebar, page };
inline std::optional<testing::ScreenRect> word_on_screen(const std::string& display,
                                                         const std::string& word, WindowPart part,
                                                         std::chrono::milliseconds limit = 5s) {
  std::optional<testing::ScreenRect> at;
  testing::wait_for_picture(
      display,
      [&](const testing::ScreenPicture& picture) {
        const testing::ScreenRect& window = picture.area();
        at = picture.find_word(word,
                               part == WindowPart::sidebar ? sidebar_of(window) : page_of(window));
        return at.has_value();
      },
      limit);
  return at;
}

// Clicks the word where the display shows it, as a person does who reads the window; false when
// it is not shown within `limit`.
inline bool click_word(const std::string& display, const std::string& word, WindowPart part,
                       std::chrono::milliseconds limit = 5s) {
  const auto at = word_on_screen(display, word, part, limit);
  if (at) {
    testing::click_at(display, at->centre_x(), at->centre_y());
  }
  return at.has_value();
}

// Where the owner's hand moves the pointer: back and forth over 400 px across the middle of window
// "main", or across the whole page beside the sidebar at a share of the window's height (where a
// page's middle stands, the chat's orb).
struct PointerPath {
  bool across_page = false;
  double height_share = 0.5;
};

// The owner's hand on the mouse while the page is read: the real pointer moves 40 px every
// 200 ms along its path, through the display as a person's moves come, until it is dropped.
class PointerMoves {
 public:
  explicit PointerMoves(std::string display, PointerPath path = {})
      : display_(std::move(display)), path_(path), mover_([this] { move_until_stopped(); }) {}
  ~PointerMoves() {
    stopped_ = true;
    mover_.join();
  }
  PointerMoves(const PointerMoves&) = delete;
  PointerMoves& operator=(const PointerMoves&) = delete;

 private:
  void move_until_stopped() {
    const auto picture = testing::ScreenPicture::of_main_window(display_);
    if (!picture) {
      return;
    }
    const testing::ScreenRect window = picture->area();
    const testing::ScreenRect page = page_of(window);
    const int left = path_.across_page ? page.x + 40 : window.centre_x() - 200;
    const int width = path_.across_page ? page.width - 80 : 400;
    const int y = window.y + static_cast<int>(path_.height_share * window.height);
    const int steps = width / 40;
    for (int step = 0; !stopped_; ++step) {
      // There and back again, a few pixels up and down.
      const int along = step % (2 * steps);
      const int x = left + 40 * (along < steps ? along : 2 * steps - along);
      testing::move_pointer_to(display_, x, y + (step % 2) * 8);
      std::this_thread::sleep_for(200ms);
    }
  }

  std::string display_;
  PointerPath path_;
  std::atomic<bool> stopped_ = false;
  std::thread mover_;
};

// The window's processor time read every quarter second from a thread of its own, from before
// the window starts, so that a span's busiest seconds can be found afterwards.
class CpuTimeline {
 public:
  struct Sample {
    double at = 0;  // seconds since the timeline began
    WindowCpu cpu;
  };

  explicit CpuTimeline(pid_t root)
      : root_(root),
        begun_(std::chrono::steady_clock::now()),
        reader_([this] { read_until_stopped(); }) {}
  ~CpuTimeline() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    reader_.join();
  }
  CpuTimeline(const CpuTimeline&) = delete;
  CpuTimeline& operator=(const CpuTimeline&) = delete;

  // A sample taken now, beside the thread's.
  Sample now() const { return {seconds_since_begun(), window_cpu(root_)}; }
  // A moment on the timeline's scale: seconds since it began.
  double at(std::chrono::steady_clock::time_point moment) const {
    return std::chrono::duration<double>(moment - begun_).count();
  }

  std::vector<Sample> samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
  }

 private:
  double seconds_since_begun() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
  }
  void read_until_stopped() {
    for (;;) {
      const Sample sample = now();
      {
        std::lock_guard lock(mutex_);
        if (stopped_) {
          return;
        }
        samples_.push_back(sample);
      }
      std::this_thread::sleep_for(250ms);
    }
  }

  pid_t root_;
  std::chrono::steady_clock::time_point begun_;
  mutable std::mutex mutex_;
  bool stopped_ = false;
  std::vector<Sample> samples_;
  std::thread reader_;
};

// The first sample at least `span` seconds after sample `i` and not after `to` seconds.
inline std::optional<std::size_t> span_end(const std::vector<CpuTimeline::Sample>& samples,
                                           std::size_t i, double to, double span) {
  for (std::size_t j = i + 1; j < samples.size() && samples[j].at <= to; ++j) {
    if (samples[j].at - samples[i].at >= span) {
      return j;
    }
  }
  return std::nullopt;
}

// The processor time between two samples, in % of one core.
inline double percent_between(const CpuTimeline::Sample& from, const CpuTimeline::Sample& to) {
  return 100.0 * (to.cpu.total() - from.cpu.total()) / (to.at - from.at);
}

// The highest processor use over any `span` seconds of the samples taken from `from` to `to`
// seconds, in % of one core; 0 when they do not cover such a span.
inline double busiest_span_percent(const std::vector<CpuTimeline::Sample>& samples, double from,
                                   double to, double span) {
  double busiest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].at < from) {
      continue;
    }
    if (const auto j = span_end(samples, i, to, span)) {
      busiest = std::max(busiest, percent_between(samples[i], samples[*j]));
    }
  }
  return busiest;
}

// The seconds after `from` at which the window came to rest: the end of the last half second up
// to `to` in which it used more than a tenth of a core.
inline double rest_after_seconds(const std::vector<CpuTimeline::Sample>& samples, double from,
                                 double to) {
  double rest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].at < from) {
      continue;
    }
    if (const auto j = span_end(samples, i, to, 0.5);
        j && percent_between(samples[i], samples[*j]) > 10) {
      rest = samples[*j].at - from;
    }
  }
  return rest;
}

// The identity saved complete: the window opens on its pages, not on the set-up.
inline void save_complete_identity(testing::DesktopSession& session) {
  const std::string identity =
      R"({"identity":{"preferredAddress":"Chefin","userGender":"female","assistantName":"Mira",)"
      R"("voiceId":"female_1","setupCompleted":true,"voiceSetupRequired":false}})";
  if (session.run_program({"call", "save_ai_identity", identity}) != 0) {
    throw std::runtime_error("the identity was not saved: the window would show the set-up");
  }
}

// A window whose greetings are done, started plainly as a user starts it (no driver): the
// identity saved complete and the tour marked as seen in the view's storage (the splash still
// greets every start and then leaves); `prepare` runs first in the driven window, where the
// bridge and the view's storage can be reached. Its pid.
inline pid_t start_greeted_window(testing::DesktopSession& session,
                                  const std::function<void()>& prepare = {}) {
  save_complete_identity(session);
  session.open_window({});
  if (prepare) {
    prepare();
  }
  session.execute("localStorage.setItem('mirevast.onboarding-done', '1'); return 1;");
  std::this_thread::sleep_for(2s);  // the view writes its storage out a moment later
  // A loaded machine ends a window slowly; a second start would only hand over to it and end,
  // leaving nothing to measure.
  if (!session.close_window() && !session.close_window()) {
    throw std::runtime_error("the greeting window did not end");
  }
  return session.spawn_program({});
}

// The program signed in to the loopback hosted backend as that user, the cloud switched on.
inline bool sign_in_to_hosted(testing::DesktopSession& session,
                              const testing::HostedBackend& backend, const std::string& email,
                              const std::string& password) {
  const Json settings{{"cloudSettings",
                       {{"enabled", true},
                        {"supabaseUrl", backend.url()},
                        {"supabaseAnonKey", backend.publishable_key()},
                        {"functionsBaseUrl", backend.functions_url()}}}};
  const Json login{{"email", email}, {"password", password}};
  return session.run_program({"call", "save_cloud_settings", settings.dump()}) == 0 &&
         session.run_program({"call", "cloud_login", login.dump()}) == 0;
}

// `count` payouts of the organisation over the last 400 days, written straight into the
// backend's table by one recursive statement: a request per row would take longer than the
// figures.
inline void seed_payouts(testing::HostedBackend& backend, const std::string& organization,
                         int count) {
  backend.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(count) +
      ") INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, description) "
      "SELECT 'payout-' || i, '" +
      organization +
      "', date('now', '-' || (i % 400) || ' days'), 1000 + i, 'Auszahlung ' || i FROM n");
}

}  // namespace mirevast::bench
