#pragma once
// The tray menu's entries and what choosing one does, apart from any toolkit.

#include <array>
#include <string_view>

namespace mirevast::tray {

inline constexpr std::string_view kTrayId = "main-tray";
inline constexpr std::string_view kTooltip = "Mirevast";

struct MenuEntry {
  std::string_view id;  // empty for a separator
  std::string_view label;
};

inline constexpr std::array<MenuEntry, 6> kMenu{{
    {"toggle", "Anzeigen/Verbergen"},
    {"", ""},
    {"end_conversation", "Gespräch beenden"},
    {"toggle_wake_word", "Wake Word ein/aus"},
    {"", ""},
    {"quit", "Beenden"},
}};

// What the menu acts on; the shell gives it window "main" and the application.
class TrayActions {
 public:
  virtual ~TrayActions() = default;
  virtual bool main_visible() = 0;
  virtual void show_main() = 0;  // shows and focuses
  virtual void hide_main() = 0;
  virtual void quit() = 0;
  // Ends the listening and the speech under way; short, so the menu's thread may call it.
  virtual void end_conversation() = 0;
  // Switches the stored wake word in a task of its own and returns at once.
  virtual void toggle_wake_word() = 0;
};

// An unknown id does nothing.
void handle_tray_menu_event(TrayActions& actions, std::string_view id);

}  // namespace mirevast::tray
