#include "support/screen_picture.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "support/x11_windows.hpp"

namespace mirevast::testing {

namespace {

int channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xff);
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) {
      return false;
    }
  }
  return true;
}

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
      data[y * words_per_line + x] = pixels[static_cast<std::size_t>(y * width + x)] << 8;
    }
  }
  PixHandle grey(pixConvertRGBToLuminance(colour.get()));
  l_float32 mean = 0;
  constexpr l_float32 kMiddleGrey = 128;
  if (pixGetAverageMasked(grey.get(), nullptr, 0, 0, 1, L_MEAN_ABSVAL, &mean) != 0 ||
      mean < kMiddleGrey) {
    pixInvert(grey.get(), grey.get());
  }
  return PixHandle(pixScaleGrayLI(grey.get(), 2.0f, 2.0f));
}

// Sends the pointer's events to the display: a move to the point, then `button` (0: none) pressed
// and let go there.
void pointer_at(const std::string& display_name, int x, int y, unsigned button) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) {
    return;
  }
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  if (button != 0) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, 50);
  }
  XFlush(display);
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

std::optional<ScreenPicture> ScreenPicture::of_area(const std::string& display_name,
                                                    const std::optional<ScreenRect>& area) {
  Display* display = area ? XOpenDisplay(display_name.c_str()) : nullptr;
  if (display == nullptr) {
    return std::nullopt;
  }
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
        picture->pixels_.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return picture;
}

double ScreenPicture::share_near(std::uint32_t rgb, int tolerance) const {
  std::size_t count = 0;
  for (std::uint32_t pixel : pixels_) {
    count += near(pixel, rgb, tolerance) ? 1 : 0;
  }
  return pixels_.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(pixels_.size());
}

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

std::optional<ScreenRect> ScreenPicture::find_word(std::string_view word) const {
  tesseract::TessBaseAPI reader;
  reader.SetVariable("debug_file", "/dev/null");
  if (reader.Init(nullptr, "deu", tesseract::OEM_DEFAULT) != 0) {
    return std::nullopt;
  }
  PixHandle picture = reading_picture(pixels_, area_.width, area_.height);
  reader.SetImage(picture.get());
  reader.SetSourceResolution(192);
  if (reader.Recognize(nullptr) != 0) {
    return std::nullopt;
  }
  std::unique_ptr<tesseract::ResultIterator> words(reader.GetIterator());
  if (!words) {
    return std::nullopt;
  }
  do {
    const std::unique_ptr<char[]> text(words->GetUTF8Text(tesseract::RIL_WORD));
    int left = 0, top = 0, right = 0, bottom = 0;
    if (text && std::string_view(text.get()).find(word) != std::string_view::npos &&
        words->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) {
      return ScreenRect{area_.x + left / 2, area_.y + top / 2, (right - left) / 2,
                        (bottom - top) / 2};
    }
  } while (words->Next(tesseract::RIL_WORD));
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
      row[x] = pixels_[static_cast<std::size_t>(y * area_.width + x)];
    }
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_RGB24,
                                                                 area_.width, area_.height, stride);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
}

namespace {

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

void click_at(const std::string& display, int x, int y) {
  pointer_at(display, x, y, 1);
}

void type_keys(const std::string& display_name, const std::string& text,
               const std::string& last_key) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) {
    return;
  }
  const auto press = [display](const std::string& key) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, 20);
  };
  for (char c : text) {
    press(std::string(1, c));
  }
  press(last_key);
  XFlush(display);
  XCloseDisplay(display);
}

}  // namespace mirevast::testing
