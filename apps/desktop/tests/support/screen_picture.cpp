/*
 * Takes pictures of windows from an X display, searches them for colours, changes and words, and
 * sends pointer and key events back. The factories find a window's area and of_area() copies its
 * pixels, so later questions need no display connection. Pixels are kept row by row as 0xRRGGBB,
 * while rectangles passed in or returned use screen coordinates; methods convert by the area's
 * corner. A box found in a picture can therefore be used to aim click_at(). The waiting functions
 * take new pictures until a condition holds.
 */
#include "support/screen_picture.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "support/x11_windows.hpp"

namespace mirevast::testing {

namespace {

int channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xff);
}

// The tolerance applies to each channel separately and is inclusive: 0x102030 and 0x122030 differ
// by 2 in red, so they are near at tolerance 2 but not at 1.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) {
      return false;
    }
  }
  return true;
}

// pixDestroy wants the address of a pointer, which it sets to null; the by-value parameter
// supplies one.
struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDeleter>;

// The reader wants dark text on light, and the page's small type twice as large. The page draws
// light text on a dark ground, the toolkit's own windows dark on light.
PixHandle reading_picture(const std::vector<std::uint32_t>& pixels, int width, int height) {
  PixHandle colour(pixCreate(width, height, 32));
  l_uint32* data = pixGetData(colour.get());
  const int words_per_line = pixGetWpl(colour.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Leptonica keeps red in the top byte of a 32-bit pixel, so 0xRRGGBB moves up by eight bits.
      // Lines are stepped by the Pix's own words per line, not by the width.
      data[y * words_per_line + x] = pixels[static_cast<std::size_t>(y * width + x)] << 8;
    }
  }
  PixHandle grey(pixConvertRGBToLuminance(colour.get()));
  l_float32 mean = 0;
  constexpr l_float32 kMiddleGrey = 128;
  // The mean over the whole picture decides: a mostly dark one, say 40, is inverted to about 215,
  // and one at 128 or above stays. If the mean cannot be measured, the picture is treated as dark.
  if (pixGetAverageMasked(grey.get(), nullptr, 0, 0, 1, L_MEAN_ABSVAL, &mean) != 0 ||
      mean < kMiddleGrey) {
    pixInvert(grey.get(), grey.get());
  }
  // words() halves the boxes it reads to undo this factor, so the two must change together.
  return PixHandle(pixScaleGrayLI(grey.get(), 2.0f, 2.0f));
}

// Sends the pointer's events to the display: a move to the point, then `button` (0: none) pressed
// and let go there.
void pointer_at(const std::string& display_name, int x, int y, unsigned button) {
  // Each call has its own connection. Without a display it does nothing and reports nothing.
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) {
    return;
  }
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  // Xlib buffers requests; without this flush the move would only leave after the pause, together
  // with the press.
  XFlush(display);
  if (button != 0) {
    // A hand comes to rest before it presses: what the move changed (a tooltip of the place
    // left, which may stand over the point) has gone by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    // The last argument is a delay in milliseconds, so the button is held for 50 ms before it is
    // let go.
    XTestFakeButtonEvent(display, button, False, 50);
    XFlush(display);
  }
  XCloseDisplay(display);
}

}  // namespace

std::optional<ScreenPicture> ScreenPicture::of_main_window(const std::string& display) {
  return of_area(display, main_window_area(display));
}

std::optional<ScreenPicture> ScreenPicture::of_window(const std::string& display,
                                                      const std::string& title) {
  return of_area(display, window_area(display, title));
}

// Gives nothing when there is no area, no display or no image, which lets the waiting functions
// treat a window that is not up yet as a reason to try again.
std::optional<ScreenPicture> ScreenPicture::of_area(const std::string& display_name,
                                                    const std::optional<ScreenRect>& area) {
  Display* display = area ? XOpenDisplay(display_name.c_str()) : nullptr;
  if (display == nullptr) {
    return std::nullopt;
  }
  // Reads from the root window, so the picture shows what is visible in that area, including other
  // windows lying over it.
  XImage* image = XGetImage(display, DefaultRootWindow(display), area->x, area->y,
                            static_cast<unsigned>(area->width), static_cast<unsigned>(area->height),
                            AllPlanes, ZPixmap);
  std::optional<ScreenPicture> picture;
  if (image != nullptr) {
    picture.emplace();
    picture->area_ = *area;
    picture->pixels_.reserve(static_cast<std::size_t>(area->width * area->height));
    for (int y = 0; y < area->height; ++y) {
      for (int x = 0; x < area->width; ++x) {
        // Only the 24 colour bits are kept, so stray high bits cannot make equal colours differ in
        // share_changed_in().
        picture->pixels_.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return picture;
}

// The share runs from 0 to 1, so one near pixel in four gives 0.25. An empty picture gives 0
// instead of dividing by zero.
double ScreenPicture::share_near(std::uint32_t rgb, int tolerance) const {
  std::size_t count = 0;
  for (std::uint32_t pixel : pixels_) {
    count += near(pixel, rgb, tolerance) ? 1 : 0;
  }
  return pixels_.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(pixels_.size());
}

std::optional<ScreenRect> ScreenPicture::bounds_near(std::uint32_t rgb, int tolerance,
                                                     const ScreenRect& part) const {
  // `part` comes in screen coordinates and is cut to the picture. If the two do not meet, the
  // loops do not run and nothing is found.
  const int from_x = std::max(0, part.x - area_.x);
  const int from_y = std::max(0, part.y - area_.y);
  const int to_x = std::min(area_.width, part.x - area_.x + part.width);
  const int to_y = std::min(area_.height, part.y - area_.y + part.height);
  int left = to_x, top = to_y, right = -1, bottom = -1;
  for (int y = from_y; y < to_y; ++y) {
    for (int x = from_x; x < to_x; ++x) {
      if (near(pixels_[static_cast<std::size_t>(y * area_.width + x)], rgb, tolerance)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) {
    return std::nullopt;
  }
  // Both edges are inclusive, hence the + 1. In a picture whose corner is at (100, 50), matches in
  // columns 10 to 19 and rows 5 to 7 give the box (110, 55), 10 wide and 3 high.
  return ScreenRect{area_.x + left, area_.y + top, right - left + 1, bottom - top + 1};
}

// Pixels are compared by index, exactly and without tolerance, so both pictures need the same
// width for an index to mean the same point. Points outside either picture count neither as
// changed nor in the total.
double ScreenPicture::share_changed_in(const ScreenPicture& other, const ScreenRect& part) const {
  std::size_t changed = 0;
  std::size_t all = 0;
  for (int y = part.y - area_.y; y < part.y - area_.y + part.height; ++y) {
    for (int x = part.x - area_.x; x < part.x - area_.x + part.width; ++x) {
      const auto i = static_cast<std::size_t>(y * area_.width + x);
      if (x >= 0 && y >= 0 && x < area_.width && y < area_.height && i < other.pixels_.size()) {
        changed += pixels_[i] != other.pixels_[i] ? 1 : 0;
        all += 1;
      }
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(all);
}

std::vector<std::pair<std::string, ScreenRect>> ScreenPicture::words(
    std::optional<ScreenRect> within) const {
  // The part read, in the picture's own coordinates: all of it, or where `within` meets it.
  ScreenRect part{0, 0, area_.width, area_.height};
  if (within) {
    const int left = std::max(0, within->x - area_.x);
    const int top = std::max(0, within->y - area_.y);
    const int right = std::min(area_.width, within->x + within->width - area_.x);
    const int bottom = std::min(area_.height, within->y + within->height - area_.y);
    // With the picture at (100, 50), 800 by 600, and `within` at (50, 60), 100 by 40, the part is
    // (0, 10), 50 by 40. If they do not overlap, there is nothing to read.
    if (right <= left || bottom <= top) {
      return {};
    }
    part = {left, top, right - left, bottom - top};
  }
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(part.width * part.height));
  for (int y = part.y; y < part.y + part.height; ++y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y * area_.width + part.x);
    pixels.insert(pixels.end(), row, row + part.width);
  }
  tesseract::TessBaseAPI reader;
  reader.SetVariable("debug_file", "/dev/null");
  // Needs Tesseract's German data in its default place. Without it the result is empty, just as
  // for a picture with no text, so look here first when no word is ever found.
  if (reader.Init(nullptr, "deu", tesseract::OEM_DEFAULT) != 0) {
    return {};
  }
  PixHandle picture = reading_picture(pixels, part.width, part.height);
  reader.SetImage(picture.get());
  reader.SetSourceResolution(192);
  if (reader.Recognize(nullptr) != 0) {
    return {};
  }
  std::unique_ptr<tesseract::ResultIterator> read(reader.GetIterator());
  if (!read) {
    return {};
  }
  std::vector<std::pair<std::string, ScreenRect>> found;
  // The iterator already stands on the first word, so the step to the next comes at the end.
  do {
    // Tesseract hands over an array the caller must delete, and may return null where there is no
    // text.
    const std::unique_ptr<char[]> text(read->GetUTF8Text(tesseract::RIL_WORD));
    int left = 0, top = 0, right = 0, bottom = 0;
    if (text && read->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) {
      // The box is in the doubled picture of the part. With the area at x 100 and the part at 10,
      // a word from 60 to 100 lies at 100 + 10 + 30 = 140 and is 20 wide.
      found.emplace_back(text.get(),
                         ScreenRect{area_.x + part.x + left / 2, area_.y + part.y + top / 2,
                                    (right - left) / 2, (bottom - top) / 2});
    }
  } while (read->Next(tesseract::RIL_WORD));
  return found;
}

// Matches any part of a word, with case, and returns the first in reading order: "Set" does not
// match "Reset", but "set" does. Words are read singly, so a phrase with a space is not found.
std::optional<ScreenRect> ScreenPicture::find_word(std::string_view word,
                                                   std::optional<ScreenRect> within) const {
  for (const auto& [text, at] : words(within)) {
    if (text.find(word) != std::string::npos) {
      return at;
    }
  }
  return std::nullopt;
}

void ScreenPicture::save_png(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, area_.width);
  std::vector<unsigned char> rows(static_cast<std::size_t>(stride * area_.height));
  for (int y = 0; y < area_.height; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(rows.data() + static_cast<std::size_t>(y * stride));
    for (int x = 0; x < area_.width; ++x) {
      // Cairo's RGB24 is a 32-bit value in native byte order with the top byte unused, so the
      // stored pixels fit without conversion.
      row[x] = pixels_[static_cast<std::size_t>(y * area_.width + x)];
    }
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_RGB24,
                                                                 area_.width, area_.height, stride);
  cairo_surface_write_to_png(surface, file.c_str());
  // The surface draws on the memory of `rows` without owning it, so it has to be destroyed before
  // the vector goes.
  cairo_surface_destroy(surface);
}

namespace {

// Looks at least once, even with a zero limit, then about every 250 ms. The picture returned is
// the one that met the condition, so a caller can go on reading it. The limit is only checked
// between tries, so a slow condition, such as reading words, can run past it.
std::optional<ScreenPicture> wait_for(const std::function<std::optional<ScreenPicture>()>& take,
                                      const std::function<bool(const ScreenPicture&)>& holds,
                                      std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  do {
    if (auto picture = take(); picture && holds(*picture)) {
      return picture;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

}  // namespace

std::optional<ScreenPicture> wait_for_picture(
    const std::string& display, const std::function<bool(const ScreenPicture&)>& holds,
    std::chrono::milliseconds limit) {
  // The window is looked up again for each picture, so one that opens late or moves is still
  // followed.
  return wait_for([&] { return ScreenPicture::of_main_window(display); }, holds, limit);
}

std::optional<ScreenPicture> wait_for_window_picture(
    const std::string& display, const std::string& title,
    const std::function<bool(const ScreenPicture&)>& holds, std::chrono::milliseconds limit) {
  return wait_for([&] { return ScreenPicture::of_window(display, title); }, holds, limit);
}

void move_pointer_to(const std::string& display, int x, int y) {
  pointer_at(display, x, y, 0);
}

// Takes screen coordinates: for a word box at (140, 55), 20 by 10, its middle is (150, 60).
void click_at(const std::string& display, int x, int y) {
  pointer_at(display, x, y, 1);
}

// The keys go to whichever window has the focus. `text` is taken byte by byte as Latin-1, so
// characters outside ASCII must not arrive as UTF-8. `last_key` is an X key name such as "Return"
// and is pressed after the text.
void type_keys(const std::string& display_name, std::string_view text,
               const std::string& last_key) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) {
    return;
  }
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  const auto tap = [display](KeyCode key) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  };
  for (const char c : text) {
    // A Latin-1 character's keysym is its code.
    const KeySym symbol =
        c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode key = XKeysymToKeycode(display, symbol);
    // The current keyboard layout has no key for this character, so it is left out without notice.
    if (key == 0) {
      continue;
    }
    // A character on the key's second level (capitals, "?") is typed with Shift held.
    const bool shifted = XkbKeycodeToKeysym(display, key, 0, 0) != symbol;
    // For "A" the key's first level is "a", which differs, so Shift is held; for "a" they are
    // equal and it is not.
    if (shifted) {
      XTestFakeKeyEvent(display, shift, True, CurrentTime);
    }
    tap(key);
    if (shifted) {
      XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    // Flushed for each character, so that the pause really falls between keystrokes and not before
    // one burst at the end.
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  if (!last_key.empty()) {
    if (const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(last_key.c_str()))) {
      tap(key);
    }
    XFlush(display);
  }
  XCloseDisplay(display);
}

}  // namespace mirevast::testing
