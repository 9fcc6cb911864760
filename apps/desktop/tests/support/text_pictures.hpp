#pragma once
// Pictures of text drawn in the test: lines of black DejaVu Sans on white, as grey samples,
// and the picture files made of them (PNG through cairo, JPEG through libjpeg), so that
// recognition is tested on real pictures without any sample file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing {

// Rows from the top, one byte per pixel.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> samples;
};

// The lines one below the other from the top-left margin; no lines gives a white picture.
GreyPicture draw_text_picture(const std::vector<std::string>& lines, int width, int height,
                              double font_pixels);

std::string png_file(const GreyPicture& picture);
std::string jpeg_file(const GreyPicture& picture, int quality = 85);

// zlib's format, as PDF's FlateDecode reads it.
std::string deflated(std::string_view data);

}  // namespace mirevast::testing
