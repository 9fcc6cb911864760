/*
 * Fills templates by copying the text from left to right into a new string, while an index marks
 * where the uncopied rest begins. Inserted values go only to the output, so the search never meets
 * them. The name marker and the brace placeholders are handled by separate functions that share no
 * state.
 */
#include "business_diru/networking/outreach_template.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"

namespace mirevast::business {

namespace {

constexpr std::string_view kNameMarker = "[Name]";

// The value a key stands for; nullptr for a key that is not one of the three.
const std::optional<std::string>* value_of(std::string_view key, const TemplateValues& values) {
  if (key == "name") {
    return &values.name;
  }
  if (key == "username") {
    return &values.username;
  }
  if (key == "platform") {
    return &values.platform;
  }
  return nullptr;
}

// A linear search is enough: only the three known keys ever get here.
void note_missing(std::vector<std::string>& missing, std::string_view key) {
  if (std::ranges::find(missing, key) == missing.end()) {
    missing.emplace_back(key);
  }
}

}  // namespace

std::string fill_name_marker(std::string_view body, std::string_view name) {
  std::string filled;
  filled.reserve(body.size());
  std::size_t from = 0;
  for (std::size_t at = body.find(kNameMarker); at != std::string_view::npos;
       at = body.find(kNameMarker, from)) {
    filled.append(body.substr(from, at - from)).append(name);
    // For "[Name[Name]]" the match is at 5, so copying resumes at 11 with the last "]".
    from = at + kNameMarker.size();
  }
  filled.append(body.substr(from));
  return filled;
}

RenderedTemplate render_outreach_template(std::string_view text, const TemplateValues& values) {
  RenderedTemplate rendered;
  rendered.text.reserve(text.size());
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t open = text.find('{', from);
    // Without a "{", close becomes npos too, so one test covers both missing braces.
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
    if (close == std::string_view::npos) {  // no placeholder can follow
      break;
    }
    rendered.text.append(text.substr(from, open - from));
    const std::string_view placeholder = text.substr(open, close - open + 1);
    // "{{name}}" yields the key "{name", which matches none of the three; its second "}" is copied
    // later as plain text.
    const std::string_view key = placeholder.substr(1, placeholder.size() - 2);
    const std::optional<std::string>* value = value_of(key, values);
    const std::string_view filled =
        value != nullptr && value->has_value() ? base::trim_white_space(**value) : "";
    if (!filled.empty()) {
      rendered.text.append(filled);
    } else {
      rendered.text.append(placeholder);
      if (value != nullptr) {
        note_missing(rendered.missing, key);
      }
    }
    from = close + 1;
  }
  rendered.text.append(text.substr(std::min(from, text.size())));
  // Keys were noted in order of appearance: username before platform becomes platform, username.
  std::ranges::sort(rendered.missing);
  return rendered;
}

}  // namespace mirevast::business
