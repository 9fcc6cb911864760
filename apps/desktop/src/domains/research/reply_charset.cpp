/*
 * Turns a reply body of a declared character set into valid UTF-8. The charset is cut from the
 * content type; UTF-8 and unusable names go straight to the UTF-8 repair, others through ICU to
 * UTF-16 and from there to UTF-8. A conversion that fails on the way in also falls back to the
 * repair, so the caller gets text and no error.
 */
#include "domains/research/reply_charset.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::research {

namespace {

// Lets the smart pointer close the ICU converter on every return path.
struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Compares the first eight characters, the length of "charset=", ignoring ASCII case: 'C' is 67,
// and adding 32 gives 99, 'c'. A space before the equals sign does not match.
bool names_charset(std::string_view parameter) {
  if (parameter.size() < 8) {
    return false;
  }
  const std::string_view name = parameter.substr(0, 8);
  constexpr std::string_view kName = "charset=";
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
    if (c != kName[i]) {
      return false;
    }
  }
  return true;
}

// A shortcut for the common spellings; another casing such as "Utf-8" is left to ICU.
bool is_utf8_name(std::string_view name) {
  return name == "utf-8" || name == "UTF-8" || name == "utf8" || name == "UTF8";
}

// A charset ICU knows, or none; substitution on both sides so no input fails the conversion.
Converter open_converter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  // A name ICU finds ambiguous is only a warning there, but is treated as unknown here rather than
  // decoded by a guess.
  if (U_FAILURE(status) || status == U_AMBIGUOUS_ALIAS_WARNING) {
    return nullptr;
  }
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                      &status);
  return U_FAILURE(status) ? nullptr : std::move(converter);
}

std::string utf16_to_utf8(const std::vector<UChar>& units, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  // With no buffer this call only measures, and it reports an overflow as its status, hence the
  // reset before the real conversion.
  u_strToUTF8WithSub(nullptr, 0, &needed, units.data(), length, 0xFFFD, nullptr, &status);
  std::string text(static_cast<std::size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(text.data(), needed, &needed, units.data(), length, 0xFFFD, nullptr, &status);
  return U_FAILURE(status) ? std::string() : text;
}

}  // namespace

// Parameters start after the first semicolon, and the first charset wins: text/html;
// charset="ISO-8859-1" gives ISO-8859-1.
std::optional<std::string> content_type_charset(std::string_view content_type) {
  std::size_t start = content_type.find(';');
  while (start != std::string_view::npos) {
    const std::size_t end = content_type.find(';', start + 1);
    const std::string_view parameter = base::trim_white_space(content_type.substr(
        start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1));
    if (names_charset(parameter)) {
      std::string_view value = base::trim_white_space(parameter.substr(8));
      // The length test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
    start = end;
  }
  return std::nullopt;
}

std::string decode_reply_text(std::string_view body, std::optional<std::string_view> content_type) {
  const auto charset = content_type ? content_type_charset(*content_type) : std::nullopt;
  if (!charset || charset->empty() || is_utf8_name(*charset)) {
    return base::to_valid_utf8(body);
  }
  Converter converter = open_converter(*charset);
  if (!converter) {
    return base::to_valid_utf8(body);
  }
  // Every byte gives at most two UTF-16 units.
  std::vector<UChar> units(body.size() * 2 + 1);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()), body.data(),
                    static_cast<int32_t>(body.size()), &status);
  if (U_FAILURE(status)) {
    return base::to_valid_utf8(body);
  }
  return utf16_to_utf8(units, length);
}

}  // namespace mirevast::research
