#include "domains/app_control/programs/program_actions.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/percent_encode.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/app_control/open_target.hpp"
#include "domains/app_control/programs/program_windows.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::string_view kSearchHost = "duckduckgo.com";
constexpr int kWindowWaitTries = 16;
constexpr auto kWindowWaitStep = std::chrono::milliseconds(100);
constexpr auto kFocusLimit = std::chrono::seconds(1);
constexpr auto kFocusStep = std::chrono::milliseconds(50);
constexpr int kObservationPolls = 31;
constexpr auto kObservationStep = std::chrono::milliseconds(200);

// Files that start something when they are opened, by their ending.
constexpr std::array<std::string_view, 10> kRunnableEndings = {
    ".desktop", ".appimage", ".sh", ".jar", ".py", ".exe", ".bat", ".lnk", ".run", ".bin"};

ActionReport plain_report(std::string detail, bool window_seen = false) {
  return ActionReport{.detail = std::move(detail), .window_seen = window_seen};
}

bool wait_for_window(platform::DesktopControl& desktop, const AppAccessEntry& entry) {
  for (int attempt = 0; attempt < kWindowWaitTries; ++attempt) {
    if (attempt > 0) {
      std::this_thread::sleep_for(kWindowWaitStep);
    }
    if (find_program_window(desktop, entry)) {
      return true;
    }
  }
  return false;
}

// Starts the entry's executable with the arguments, and confirms the start.
std::optional<ActionError> start_and_confirm(platform::DesktopControl& desktop,
                                             const AppAccessEntry& entry,
                                             const std::vector<std::string>& arguments) {
  const auto started = desktop.start_program(*entry.executable_path, arguments);
  if (!started) {
    return action_error(ActionError::Kind::not_installed, entry.app_key);
  }
  return confirm_process_started(desktop, **started, *entry.executable_path, entry.app_key);
}

std::string home_text() {
  const char* home = std::getenv("HOME");
  return home == nullptr ? std::string() : std::string(home);
}

std::string expand_home(std::string_view path) {
  if (path == "~") {
    return home_text();
  }
  if (path.starts_with("~/")) {
    return home_text() + std::string(path.substr(1));
  }
  if (!path.starts_with("/")) {
    return home_text() + "/" + std::string(path);
  }
  return std::string(path);
}

bool has_runnable_ending(std::string_view path) {
  const std::string lowered = base::ascii_lower(path);
  for (const std::string_view ending : kRunnableEndings) {
    if (lowered.ends_with(ending)) {
      return true;
    }
  }
  return false;
}

// A program file of its own: ELF, or a script with "#!".
bool starts_like_program(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  std::array<char, 4> head{};
  const ssize_t got = ::read(fd, head.data(), head.size());
  ::close(fd);
  const std::string_view start(head.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  return start.starts_with(
             "\x7f"
             "ELF") ||
         start.starts_with("#!");
}

PageObservation observe_once(const std::vector<ProgramWindow>& earlier,
                             const std::vector<ProgramWindow>& current,
                             const std::optional<std::string>& keyword) {
  PageObservation seen = PageObservation::no_change;
  for (const ProgramWindow& window : current) {
    if (std::ranges::find(earlier, window) != earlier.end()) {
      continue;
    }
    if (!keyword) {
      return PageObservation::changed_unconfirmed;
    }
    if (base::to_lower(window.title).find(*keyword) != std::string::npos) {
      return PageObservation::confirmed_in_title;
    }
    seen = PageObservation::changed_unconfirmed;
  }
  if (keyword) {
    for (const auto* list : {&earlier, &current}) {
      for (const ProgramWindow& window : *list) {
        if (base::to_lower(window.title).find(*keyword) != std::string::npos) {
          return PageObservation::already_open;
        }
      }
    }
  }
  return seen;
}

PageObservation observe_page(platform::DesktopControl& desktop, const AppAccessEntry& browser,
                             const std::vector<ProgramWindow>& earlier,
                             const std::optional<std::string>& keyword) {
  PageObservation carried = PageObservation::no_change;
  for (int poll = 0; poll < kObservationPolls; ++poll) {
    if (poll > 0) {
      std::this_thread::sleep_for(kObservationStep);
    }
    const PageObservation seen =
        observe_once(earlier, list_program_windows(desktop, browser), keyword);
    if (seen == PageObservation::confirmed_in_title || seen == PageObservation::already_open) {
      return seen;
    }
    if (seen == PageObservation::changed_unconfirmed) {
      carried = seen;
    }
  }
  return carried;
}

// The desktop's default program, for what has no released browser with a file.
ActionOutcome hand_to_system(platform::DesktopControl& desktop, std::string_view target) {
  const std::string trimmed(base::trim_white_space(target));
  std::string address = trimmed;
  if (!is_web_address(trimmed)) {
    auto vetted = vet_local_target(trimmed);
    if (!vetted) {
      return std::unexpected(vetted.error());
    }
    address = "file://" + *vetted;
  }
  if (!desktop.open_address(address)) {
    return refuse(ActionError::Kind::program_switch, std::string(target));
  }
  return plain_report(fmt::format("{} (an das System übergeben)", target));
}

// A file manager shows a folder, and a file selected in its folder; it runs nothing.
ActionOutcome open_in_file_manager(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                   std::string_view target) {
  auto vetted = vet_local_target(target);
  if (!vetted) {
    return std::unexpected(vetted.error());
  }
  struct stat facts {};
  const bool folder = ::stat(vetted->c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
  if (!folder && desktop.show_item(*vetted)) {
    return plain_report(fmt::format("{} ← {}", *entry.executable_path, target));
  }
  const std::string shown = folder ? *vetted : vetted->substr(0, vetted->rfind('/'));
  if (auto failed = start_and_confirm(desktop, entry, {shown})) {
    return std::unexpected(std::move(*failed));
  }
  return plain_report(fmt::format("{} ← {}", *entry.executable_path, target),
                      wait_for_window(desktop, entry));
}

}  // namespace

std::string_view observation_label(PageObservation observation) {
  switch (observation) {
    case PageObservation::confirmed_in_title:
      return "Seite im Fenstertitel bestätigt";
    case PageObservation::already_open:
      return "Seite war bereits offen";
    case PageObservation::changed_unconfirmed:
      return "Fenster verändert, Seite nicht bestätigt";
    case PageObservation::no_change:
      break;
  }
  return "keine Fensteränderung beobachtet";
}

std::optional<std::string> page_keyword(std::string_view target) {
  const std::size_t scheme_end = target.find("://");
  if (scheme_end == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view rest = target.substr(scheme_end + 3);
  rest = rest.substr(0, rest.find("://"));
  std::string_view authority = rest.substr(0, rest.find_first_of("#/?"));
  if (authority.find('.') == std::string_view::npos) {
    return std::nullopt;
  }
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  authority = authority.substr(0, authority.find(':'));
  while (authority.starts_with("www.")) {
    authority.remove_prefix(4);
  }
  const std::string_view label = authority.substr(0, authority.find('.'));
  if (label.size() < 4) {
    return std::nullopt;
  }
  return base::to_lower(label);
}

std::string web_search_address(std::string_view query) {
  return fmt::format("https://{}/?q={}", kSearchHost, base::percent_encode_component(query));
}

std::expected<std::string, ActionError> vet_local_target(std::string_view target) {
  const std::string_view trimmed = base::trim_white_space(target);
  if (trimmed.starts_with("//") || trimmed.starts_with("\\\\") || is_web_address(trimmed) ||
      trimmed.find("://") != std::string_view::npos) {
    return std::unexpected(action_error(ActionError::Kind::address_as_path, std::string(trimmed)));
  }
  const std::string path = expand_home(trimmed);
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) {
    return std::unexpected(action_error(ActionError::Kind::not_found, path));
  }
  if (S_ISDIR(facts.st_mode)) {
    return path;
  }
  if (!S_ISREG(facts.st_mode) || (facts.st_mode & 0111) != 0 || has_runnable_ending(path) ||
      starts_like_program(path)) {
    return std::unexpected(action_error(ActionError::Kind::runnable_target, std::string(trimmed)));
  }
  return path;
}

ActionOutcome launch_app(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                         const std::optional<AppAccessEntry>& browser) {
  if (!entry.executable_path) {
    if (!entry.launch_target) {
      return refuse(ActionError::Kind::not_installed, entry.app_key);
    }
    return open_target_in_browser(desktop, *entry.launch_target, browser);
  }
  if (auto failed = start_and_confirm(desktop, entry, {})) {
    return std::unexpected(std::move(*failed));
  }
  return plain_report(*entry.executable_path, wait_for_window(desktop, entry));
}

ActionOutcome focus_app_window(platform::DesktopControl& desktop, const AppAccessEntry& entry) {
  const auto window = find_program_window(desktop, entry);
  if (!window) {
    return refuse(ActionError::Kind::not_installed, entry.app_key);
  }
  desktop.activate_window(*window);
  const auto deadline = std::chrono::steady_clock::now() + kFocusLimit;
  while (!program_is_in_front(desktop, entry)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return refuse(ActionError::Kind::not_in_foreground, entry.app_key);
    }
    std::this_thread::sleep_for(kFocusStep);
  }
  return plain_report(entry.display_name);
}

ActionOutcome open_path_in_app(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                               std::string_view target,
                               const std::optional<AppAccessEntry>& browser) {
  if (!entry.executable_path) {
    if (!entry.launch_target) {
      return refuse(ActionError::Kind::not_installed, entry.app_key);
    }
    return open_target_in_browser(desktop, target, browser);
  }
  if (entry.kind == AppKind::file_manager) {
    return open_in_file_manager(desktop, entry, target);
  }
  if (auto failed = start_and_confirm(desktop, entry, {std::string(target)})) {
    return std::unexpected(std::move(*failed));
  }
  return plain_report(fmt::format("{} ← {}", *entry.executable_path, target),
                      wait_for_window(desktop, entry));
}

ActionOutcome open_target_in_browser(platform::DesktopControl& desktop, std::string_view target,
                                     const std::optional<AppAccessEntry>& browser) {
  if (!browser || !browser->executable_path) {
    return hand_to_system(desktop, target);
  }
  const std::vector<ProgramWindow> earlier = list_program_windows(desktop, *browser);
  const auto started = desktop.start_program(*browser->executable_path, {std::string(target)});
  if (!started) {
    return refuse(ActionError::Kind::not_installed, browser->app_key);
  }
  if (auto failed = confirm_process_started(desktop, **started, *browser->executable_path,
                                            browser->app_key)) {
    return std::unexpected(std::move(*failed));
  }
  const PageObservation seen = observe_page(desktop, *browser, earlier, page_keyword(target));
  const bool confirmed =
      seen == PageObservation::confirmed_in_title || seen == PageObservation::already_open;
  const bool window_seen = seen == PageObservation::confirmed_in_title ||
                           seen == PageObservation::changed_unconfirmed ||
                           find_program_window(desktop, *browser).has_value();
  return ActionReport{.detail = fmt::format("{} ← {} ({}{})", browser->display_name, target,
                                            observation_label(seen),
                                            earlier.empty() ? "" : ", Browser lief bereits"),
                      .window_seen = window_seen,
                      .target_confirmed = confirmed};
}

ActionOutcome web_search_in_browser(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                    std::string_view query) {
  const std::string_view trimmed = base::trim_white_space(query);
  if (trimmed.empty()) {
    return refuse(ActionError::Kind::program_switch, std::string(query));
  }
  return open_path_in_app(desktop, entry, web_search_address(trimmed), std::nullopt);
}

}  // namespace mirevast::app_control
