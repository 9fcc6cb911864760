/*
 * Turns one PDF image stream into a JPEG or BMP file held in memory. The filter names choose the
 * way: DCTDecode leads to jpeg_data, which passes the JPEG bytes on, and otherwise FlateDecode
 * leads to sample_bmp, which decodes the samples and has encode_bmp pack them. Wherever filters
 * are decoded, the output is capped by a size computed from the picture's sides. Unsupported input
 * gives no value, and standard exceptions are turned into the same result at the entry point.
 */
#include "platform/linux/pdf/pdf_image_encoding.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/linux/pdf/pdf_stream_data.hpp"
#include "platform/text_recognition.hpp"

namespace mirevast::platform {

namespace {

// A 14-byte file header followed by a 40-byte info header.
constexpr std::int64_t kHeaderSize = 54;
constexpr std::int64_t kLargestFile = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dpi
// The most a JPEG's data may decode to in front of its DCT filter: four components at full
// resolution, which no real JPEG exceeds.
constexpr std::int64_t kJpegComponents = 4;

// BMP fields are little-endian whatever the host: 0x1234 is written as 0x34, then 0x12.
void put_u16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// A direct Integer entry: a reference is not followed.
std::optional<std::int64_t> direct_integer(QPDFObjectHandle dict, const char* key) {
  QPDFObjectHandle value = dict.getKey(key);
  if (value.isIndirect() || !value.isInteger()) {
    return std::nullopt;
  }
  return value.getIntValue();
}

// The names of "Filter" in order; an array's other entries are skipped.
std::vector<std::string> filter_names(QPDFObjectHandle dict) {
  QPDFObjectHandle filter = dict.getKey("/Filter");
  if (filter.isName()) {
    return {filter.getName()};
  }
  std::vector<std::string> names;
  if (filter.isArray()) {
    for (QPDFObjectHandle entry : filter.getArrayAsVector()) {
      if (entry.isName()) {
        names.push_back(entry.getName());
      }
    }
  }
  return names;
}

// Tested before the sides are multiplied into a decoding limit, where a negative product would
// turn into a huge unsigned size.
bool side_is_readable(std::int64_t side) {
  return side > 0 && side <= kLongestPictureSide;
}

// The first `count` entries of an array entry, or the entry itself for a single filter.
QPDFObjectHandle leading_entries(QPDFObjectHandle value, std::size_t count) {
  if (!value.isArray()) {
    return value;
  }
  std::vector<QPDFObjectHandle> entries = value.getArrayAsVector();
  // Parameters belong to filters by position, so both lists are cut to the same count; a shorter
  // list is not padded.
  entries.resize(std::min(entries.size(), count));
  return QPDFObjectHandle::newArray(entries);
}

// JPEG data behind other filters ([FlateDecode DCTDecode]): those filters are decoded on a copy
// whose filter list ends before the DCT filter. DCT anywhere but last is unsupported.
std::optional<std::string> jpeg_data(QPDFObjectHandle stream, std::int64_t width,
                                     std::int64_t height) {
  QPDFObjectHandle dict = stream.getDict();
  QPDFObjectHandle filter = dict.getKey("/Filter");
  // The caller has already found DCTDecode among the names, so a single name must be it.
  if (filter.isName()) {
    return stored_stream_data(stream);
  }
  std::vector<QPDFObjectHandle> entries = filter.getArrayAsVector();
  std::size_t last_name = entries.size();
  // Trailing entries that are no names are passed over, in line with filter_names.
  while (last_name > 0 && !entries[last_name - 1].isName()) {
    --last_name;
  }
  if (last_name == 0 || entries[last_name - 1].getName() != "/DCTDecode") {
    return std::nullopt;
  }
  // For [/FlateDecode /DCTDecode], last_name is 2 and one filter has to be decoded first. With
  // DCTDecode alone this is 0, and the stored bytes already are the JPEG.
  const std::size_t leading = last_name - 1;
  if (leading == 0) {
    return stored_stream_data(stream);
  }
  if (!side_is_readable(width) || !side_is_readable(height)) {
    return std::nullopt;
  }
  // The keys are replaced on a copy, so the document's own stream keeps its filters.
  QPDFObjectHandle copy = stream.copyStream();
  QPDFObjectHandle copy_dict = copy.getDict();
  copy_dict.replaceKey("/Filter", leading_entries(filter, leading));
  if (copy_dict.hasKey("/DecodeParms")) {
    copy_dict.replaceKey("/DecodeParms", leading_entries(dict.getKey("/DecodeParms"), leading));
  }
  // A 1000 by 800 picture may decode to at most 3,200,000 bytes. Going over that limit is refused,
  // unlike for plain samples.
  DecodedStream decoded =
      decode_stream(copy, static_cast<std::size_t>(width * height * kJpegComponents));
  if (decoded.status != DecodedStream::Status::decoded) {
    return std::nullopt;
  }
  return std::move(decoded.data);
}

// Only eight bits per component are taken, because encode_bmp reads one byte for each. Colour
// spaces given as arrays, such as indexed ones, are not supported.
std::optional<int> sample_components(QPDFObjectHandle dict) {
  QPDFObjectHandle bits = dict.getKey("/BitsPerComponent");
  if (!bits.isInteger() || bits.getIntValue() != 8) {
    return std::nullopt;
  }
  QPDFObjectHandle space = dict.getKey("/ColorSpace");
  if (space.isName() && space.getName() == "/DeviceGray") {
    return 1;
  }
  if (space.isName() && space.getName() == "/DeviceRGB") {
    return 3;
  }
  return std::nullopt;
}

// Flate-compressed grey or RGB samples, decoded no further than the picture needs.
std::optional<std::string> sample_bmp(QPDFObjectHandle stream, std::int64_t width,
                                      std::int64_t height) {
  const std::optional<int> components = sample_components(stream.getDict());
  if (!components || !side_is_readable(width) || !side_is_readable(height)) {
    return std::nullopt;
  }
  const auto needed = static_cast<std::size_t>(width * height * *components);
  DecodedStream decoded = decode_stream(stream, needed);
  // Going over the limit is no failure here, as surplus samples are not needed; encode_bmp checks
  // that enough of them arrived.
  if (decoded.status == DecodedStream::Status::failed) {
    return std::nullopt;
  }
  const auto* samples = reinterpret_cast<const std::uint8_t*>(decoded.data.data());
  return encode_bmp({samples, decoded.data.size()}, width, height, *components);
}

}  // namespace

std::optional<std::string> encode_image_xobject(QPDFObjectHandle stream) {
  try {
    if (!stream.isStream()) {
      return std::nullopt;
    }
    QPDFObjectHandle dict = stream.getDict();
    const auto width = direct_integer(dict, "/Width");
    const auto height = direct_integer(dict, "/Height");
    if (!width || !height || !dict.hasKey("/Filter")) {
      return std::nullopt;
    }
    const std::vector<std::string> filters = filter_names(dict);
    // Tested first, because a JPEG behind a Flate filter carries both names.
    if (std::ranges::find(filters, "/DCTDecode") != filters.end()) {
      return jpeg_data(stream, *width, *height);
    }
    if (std::ranges::find(filters, "/FlateDecode") == filters.end()) {
      return std::nullopt;
    }
    return sample_bmp(stream, *width, *height);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> encode_bmp(std::span<const std::uint8_t> samples, std::int64_t width,
                                      std::int64_t height, int components) {
  if (width <= 0 || height <= 0 || (components != 1 && components != 3)) {
    return std::nullopt;
  }
  // Since 4 * width divides by four, width % 4 is just the padding needed: width 5 gives 15 + 1 =
  // 16, width 6 gives 18 + 2 = 20.
  const std::int64_t row_size = 3 * width + width % 4;  // rows are padded to four bytes
  // The height is tested by division, so row_size * height is computed only once it is known to
  // fit.
  if (width > kLargestFile / 3 || height > (kLargestFile - kHeaderSize) / row_size) {
    return std::nullopt;
  }
  const std::int64_t data_size = row_size * height;
  // Counts whole pixels: a 2 by 2 RGB picture needs 4, which 12 bytes provide and 11 do not.
  if (static_cast<std::uint64_t>(width * height) > samples.size() / components) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(kHeaderSize + data_size));
  // The header fields have fixed places, so the order of these writes is the file format.
  out += "BM";
  put_u32(out, static_cast<std::uint32_t>(kHeaderSize + data_size));
  put_u32(out, 0);
  put_u32(out, static_cast<std::uint32_t>(kHeaderSize));
  put_u32(out, 40);
  put_u32(out, static_cast<std::uint32_t>(width));
  // A positive height means that the bottom row is stored first, which the loop below follows.
  put_u32(out, static_cast<std::uint32_t>(height));
  put_u16(out, 1);
  put_u16(out, 24);
  put_u32(out, 0);
  put_u32(out, static_cast<std::uint32_t>(data_size));
  put_u32(out, kPixelsPerMetre);
  put_u32(out, kPixelsPerMetre);
  put_u32(out, 0);
  put_u32(out, 0);
  const auto w = static_cast<std::size_t>(width);
  const std::size_t fill = w % 4;
  for (std::int64_t row = height - 1; row >= 0; --row) {
    const std::uint8_t* pixel = samples.data() + static_cast<std::size_t>(row) * w * components;
    for (std::size_t x = 0; x < w; ++x, pixel += components) {
      if (components == 3) {
        // BMP stores blue, green, red, the reverse of the PDF's samples.
        out.push_back(static_cast<char>(pixel[2]));
        out.push_back(static_cast<char>(pixel[1]));
        out.push_back(static_cast<char>(pixel[0]));
      } else {
        // Equal blue, green and red make the grey.
        out.append(3, static_cast<char>(pixel[0]));
      }
    }
    out.append(fill, '\0');
  }
  return out;
}

}  // namespace mirevast::platform
