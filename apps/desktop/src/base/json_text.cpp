/*
 * Writes JSON straight into a string and carries finished text through a Json value. The append
 * functions add strings, numbers and nulls to the caller's buffer; prewritten_json wraps finished
 * text in a binary value marked with kTextSubtype. That mark is what json_text_of and opened_json
 * test, to hand the text on unchanged or to parse it back into a tree.
 */
#include "base/json_text.hpp"

#include <charconv>

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// "JT"; subtypes are the caller's to choose, and nothing else here uses binary values.
constexpr std::uint64_t kTextSubtype = 0x4a54;

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // the start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') {
      continue;
    }
    // Copies the plain run before this character in one go and starts the next run behind it; for
    // a"b that is a, the escape, then b after the loop.
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

void append_json_integer(std::string& out, std::int64_t value) {
  char digits[20];  // the longest is "-9223372036854775808" without its terminator
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

void append_json_or_null(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

void append_json_or_null(std::string& out, std::optional<std::int64_t> value) {
  if (value) {
    append_json_integer(out, *value);
  } else {
    out += "null";
  }
}

Json prewritten_json(std::string_view text) {
  if (!is_valid_utf8(text)) {
    // The replaced text goes through the check again, so the recursion ends only if to_valid_utf8
    // returns text that passes it.
    return prewritten_json(to_valid_utf8(text));
  }
  // Bytes of the container's own type, so that the copy is one block move.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return Json::binary(Json::binary_t::container_type(bytes, bytes + text.size()), kTextSubtype);
}

Json prewritten_json(PrewrittenBytes text) {
  const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
  if (!is_valid_utf8(chars)) {
    return prewritten_json(to_valid_utf8(chars));
  }
  return Json::binary(std::move(text), kTextSubtype);
}

bool is_prewritten_json(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kTextSubtype;
}

std::string_view prewritten_text(const Json& carrier) {
  const auto& bytes = carrier.get_binary();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string json_text_of(const Json& value, Json::error_handler_t handler) {
  if (is_prewritten_json(value)) {
    return std::string(prewritten_text(value));  // one block move
  }
  // Indent -1 writes everything on one line, and false leaves non-ASCII characters unescaped; the
  // strict handler throws on invalid UTF-8.
  return value.dump(-1, ' ', false, handler);
}

Json opened_json(Json value) {
  // Parsing throws if the carrier's text is not JSON, since prewritten_json checks only its UTF-8.
  return is_prewritten_json(value) ? Json::parse(json_text_of(value)) : std::move(value);
}

}  // namespace mirevast::base
