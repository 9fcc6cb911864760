#pragma once
// What the window benchmarks read of a running window: its process tree's memory and the CPU
// of its web processes, from /proc; and the greetings passed by a complete identity, so that
// the window opens on its pages.

#include <sys/types.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "support/desktop_session.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::bench {

using namespace std::chrono_literals;

inline constexpr int kCpuSamples = 10;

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

// The identity saved complete: the window opens on its pages, not on the set-up.
inline void save_complete_identity(testing::DesktopSession& session) {
  const std::string identity =
      R"({"identity":{"preferredAddress":"Chefin","userGender":"female","assistantName":"Mira",)"
      R"("voiceId":"female_1","setupCompleted":true,"voiceSetupRequired":false}})";
  if (session.run_program({"call", "save_ai_identity", identity}) != 0) {
    throw std::runtime_error("the identity was not saved: the window would show the set-up");
  }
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

}  // namespace mirevast::bench
