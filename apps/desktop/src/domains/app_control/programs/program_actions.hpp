#pragma once
// Starting a released program, bringing its window forward, opening a path or an address with
// it, and a web search in a released browser. The guard has checked the grant before; these
// deal with the desktop only and write nothing.

#include <optional>
#include <string>
#include <string_view>

#include "domains/app_control/action_outcome.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

enum class PageObservation { confirmed_in_title, already_open, changed_unconfirmed, no_change };

std::string_view observation_label(PageObservation observation);

// The first label of the address's host, lower-cased, when it has at least 4 bytes.
std::optional<std::string> page_keyword(std::string_view target);

// The address of a web search for the query, encoded byte by byte.
std::string web_search_address(std::string_view query);

// What may be handed to a file manager or the desktop's default program: an existing folder,
// or a regular file that neither is a program nor starts one. The path with "~" expanded.
std::expected<std::string, ActionError> vet_local_target(std::string_view target);

ActionOutcome launch_app(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                         const std::optional<AppAccessEntry>& browser);
ActionOutcome focus_app_window(platform::DesktopControl& desktop, const AppAccessEntry& entry);
ActionOutcome open_path_in_app(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                               std::string_view target,
                               const std::optional<AppAccessEntry>& browser);
ActionOutcome open_target_in_browser(platform::DesktopControl& desktop, std::string_view target,
                                     const std::optional<AppAccessEntry>& browser);
ActionOutcome web_search_in_browser(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                    std::string_view query);

}  // namespace mirevast::app_control
