#pragma once
// What the X display shows, read as a user sees it: the screen's own pixels over window "main"
// (never a frame asked of the program or its driver), the words a reader finds on them; and the
// user's hand through the display: the pointer moved and clicked where a word stands, keys
// typed. A page that draws only when a driver asks for a picture is a page a user never sees.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirevast::testing {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
  ScreenRect grown(int by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
};

class ScreenPicture {
 public:
  // Window "main"'s area as the display shows it; nothing while the window is not on it.
  static std::optional<ScreenPicture> of_main_window(const std::string& display);
  // The same for the program's top-level window of this title.
  static std::optional<ScreenPicture> of_window(const std::string& display,
                                                const std::string& title);

  const ScreenRect& area() const { return area_; }
  // The share of pixels within `tolerance` of the colour on each channel (0xRRGGBB).
  double share_near(std::uint32_t rgb, int tolerance) const;
  // The smallest rectangle around every pixel within `tolerance` of the colour (0xRRGGBB) inside
  // a part of the screen: where something of that colour is drawn there; nothing where none is.
  std::optional<ScreenRect> bounds_near(std::uint32_t rgb, int tolerance,
                                        const ScreenRect& part) const;
  // The share of pixels that differ from the other picture of the same area, inside a part of
  // the screen that both show.
  double share_changed_in(const ScreenPicture& other, const ScreenRect& part) const;
  // The words a reader finds on the screen (text recognition, German) and where each stands,
  // in reading order; only inside `within` when it is given (a part of the window, in screen
  // coordinates). Dark text on a light ground is read as well as the page's light text on its
  // dark one.
  std::vector<std::pair<std::string, ScreenRect>> words(
      std::optional<ScreenRect> within = std::nullopt) const;
  // Where the word stands, by its first occurrence among them.
  std::optional<ScreenRect> find_word(std::string_view word,
                                      std::optional<ScreenRect> within = std::nullopt) const;
  void save_png(const std::filesystem::path& file) const;

 private:
  static std::optional<ScreenPicture> of_area(const std::string& display,
                                              const std::optional<ScreenRect>& area);

  ScreenRect area_;
  std::vector<std::uint32_t> pixels_;  // 0xRRGGBB, row by row
};

// Takes pictures of window "main" until one holds, for at most `limit`: that picture, or nothing.
std::optional<ScreenPicture> wait_for_picture(
    const std::string& display, const std::function<bool(const ScreenPicture&)>& holds,
    std::chrono::milliseconds limit);
// The same for the top-level window of this title.
std::optional<ScreenPicture> wait_for_window_picture(
    const std::string& display, const std::string& title,
    const std::function<bool(const ScreenPicture&)>& holds, std::chrono::milliseconds limit);

// Moves the pointer to the point, as a person's hand does.
void move_pointer_to(const std::string& display, int x, int y);
// Moves the pointer to the point and clicks its first button there, as a person does.
void click_at(const std::string& display, int x, int y);
// Types the text on the keyboard, a key at a time at a person's pace; "\n" is the Enter key.
// Printable ASCII only, as the display's US keymap has it. Then the key of the X name
// `last_key` ("Return", "Escape"), if one is given, into whatever window holds the keyboard.
void type_keys(const std::string& display, std::string_view text, const std::string& last_key = {});

}  // namespace mirevast::testing
