/*
 * Draws a small disc into an RGBA array, wraps it as a pixbuf, and can save a pixbuf as a PNG
 * file.
 */
#include "shell/desktop/window_icon.hpp"

#include <array>
#include <cstdint>
#include <system_error>

namespace mirevast::shell {

namespace {

constexpr int kSize = 16;

// A filled disc in the product's violet with a lighter rim, drawn once.
std::array<std::uint8_t, kSize * kSize * 4> icon_pixels() {
  std::array<std::uint8_t, kSize * kSize * 4> pixels{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The centre lies between pixels 7 and 8, which keeps the disc symmetric. Distances stay
      // squared: in row 7, column 0 gives 56.5 and stays transparent, column 1 gives 42.5 and is
      // rim, column 2 gives 30.5 and is filling.
      double dx = x - 7.5;
      double dy = y - 7.5;
      double distance = dx * dx + dy * dy;
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      if (distance > 56.0) {
        continue;
      }
      bool rim = distance > 36.0;
      p[0] = rim ? 0xb4 : 0x7c;
      p[1] = rim ? 0x9c : 0x4d;
      p[2] = 0xff;
      p[3] = 0xff;
    }
  }
  return pixels;
}

}  // namespace

GdkPixbuf* default_window_icon() {
  // The pixbuf points at these pixels without copying them and gets no destroy function, so the
  // array must outlive it; hence static.
  static const auto kPixels = icon_pixels();
  return gdk_pixbuf_new_from_data(kPixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, kSize, kSize,
                                  kSize * 4, nullptr, nullptr);
}

std::optional<std::filesystem::path> write_window_icon(GdkPixbuf* icon,
                                                       const std::filesystem::path& folder) {
  // Not checked afterwards: without the folder, the save below fails and reports it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto path = folder / "mirevast-icon.png";
  if (!gdk_pixbuf_save(icon, path.c_str(), "png", nullptr, nullptr)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace mirevast::shell
