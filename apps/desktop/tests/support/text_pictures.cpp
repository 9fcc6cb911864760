/*
 * Draws lines of text with cairo, reduces them to one byte per pixel, and encodes such samples as
 * PNG or JPEG; a separate helper compresses bytes with zlib. The samples lie row after row without
 * padding, while cairo's rows are a stride apart and hold four bytes per pixel, so the code
 * converts between the two layouts. Results are built in memory and returned as strings of bytes.
 */
#include "support/text_pictures.hpp"

#include <cairo.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace mirevast::testing {

namespace {

// cairo delivers the PNG in consecutive pieces, and closure is the string that collects them.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

GreyPicture draw_text_picture(const std::vector<std::string>& lines, int width, int height,
                              double font_pixels) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font_pixels);
  // The first baseline is two font sizes down and each further one 1.8 sizes lower: at 20 pixels
  // they lie at 40, 76 and 112. Lines past the height are not visible.
  double baseline = font_pixels * 2;
  for (const std::string& line : lines) {
    cairo_move_to(cr, font_pixels * 2, baseline);
    cairo_show_text(cr, line.c_str());
    baseline += font_pixels * 1.8;
  }
  cairo_destroy(cr);
  // Pending drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  GreyPicture picture{width, height, {}};
  picture.samples.reserve(static_cast<std::size_t>(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so it is applied before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      picture.samples.push_back(static_cast<std::uint8_t>((row[x] >> 8) & 0xFF));  // green
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

std::string png_file(const GreyPicture& picture) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t grey = picture.samples[static_cast<std::size_t>(y) * picture.width + x];
      // The grey value is repeated in all three colour bytes: 0x80 becomes 0x808080.
      row[x] = (grey << 16) | (grey << 8) | grey;
    }
  }
  // The pixels were written without cairo's drawing calls, so it must be told before it reads the
  // surface again.
  cairo_surface_mark_dirty(surface);
  std::string png;
  cairo_surface_write_to_png_stream(surface, append_png, &png);
  cairo_surface_destroy(surface);
  return png;
}

std::string jpeg_file(const GreyPicture& picture, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which can already report
  // through it. The standard handler ends the process on a fatal error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates the memory itself and leaves freeing it to the
  // caller.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first; the quality then adjusts
  // them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        picture.samples.data() + static_cast<std::size_t>(info.next_scanline) * picture.width);
    // This call advances next_scanline, which ends the loop.
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // buffer and size are final only after jpeg_finish_compress.
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

std::string deflated(std::string_view data) {
  // compressBound gives the worst-case length. compress2 takes size as the room available and
  // replaces it with the length written, to which the string is then cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("deflate failed");
  }
  out.resize(size);
  return out;
}

}  // namespace mirevast::testing
