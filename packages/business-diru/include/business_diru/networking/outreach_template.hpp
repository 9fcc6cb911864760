#pragma once
// Turning an outreach template into the text for one person. A template holds the placeholders
// {name}, {username} and {platform}, and the marker "[Name]" that older templates greet with.
// Rendering is one pass without regular expressions, and a value it inserts is never scanned
// again, so a name holding braces is written as it stands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::business {

// A value that is absent and one that is blank after trimming count alike: not given.
struct TemplateValues {
  std::optional<std::string> name;
  std::optional<std::string> username;
  std::optional<std::string> platform;
};

struct RenderedTemplate {
  std::string text;
  // The placeholder keys left unfilled, without braces, each once, in byte order.
  std::vector<std::string> missing;

  bool operator==(const RenderedTemplate&) const = default;
};

// Every "[Name]" (exactly so, left to right) replaced by the name as given, untrimmed; an empty
// name removes the markers.
std::string fill_name_marker(std::string_view body, std::string_view name);

// Each "{key}" up to the first "}" after its "{": one of the three keys with a value is
// replaced by the value trimmed of white space; without one it stays and is reported missing;
// any other key (one differing in case or holding blanks or a "{" among them) stays as written
// and is not reported. A "{" with no "}" after it is plain text.
RenderedTemplate render_outreach_template(std::string_view text, const TemplateValues& values);

}  // namespace mirevast::business
