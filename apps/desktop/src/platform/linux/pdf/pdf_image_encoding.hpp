#pragma once
// One image of a PDF page as a picture file that text recognition decodes: JPEG data as the
// PDF holds it (after the filters in front of its DCT filter), or 8-bit grey or RGB samples,
// Flate-compressed in the PDF, re-packed as an uncompressed 24-bit BMP file. Everything else is
// an unsupported format.

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mirevast::platform {

// The picture file; none when the format is unsupported, the data is damaged or short, or the
// picture is too large to be read.
std::optional<std::string> encode_image_xobject(QPDFObjectHandle stream);

// Samples row by row from the top, `components` (1 grey, 3 RGB) per pixel; surplus samples are
// ignored. None for a non-positive side, too few samples, or a file over 4 GiB − 1 byte, which
// the format's 32-bit size fields cannot describe.
std::optional<std::string> encode_bmp(std::span<const std::uint8_t> samples, std::int64_t width,
                                      std::int64_t height, int components);

}  // namespace mirevast::platform
