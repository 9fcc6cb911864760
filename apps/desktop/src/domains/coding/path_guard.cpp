/*
 * Judges names and relative paths as plain text, without touching the disk. A path is first
 * refused as a whole when it is blank, too long or absolute, then split, its dot segments applied,
 * and what remains checked segment by segment with the same rules a project name must meet. A
 * refusal carries its case and, where it helps, the offending text, from which path_error_message
 * builds the German sentence.
 */
#include "domains/coding/path_guard.hpp"

#include <array>
#include <vector>

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::coding {

namespace {

// Compared with lower-case stems, so these entries must stay in lower case.
constexpr std::array<std::string_view, 22> kDeviceNames = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

// The byte is taken as unsigned: as a signed char, a UTF-8 byte from 0x80 up could be negative,
// fall below 0x20 and get every umlaut refused.
bool is_forbidden_byte(unsigned char c) {
  constexpr std::string_view kForbidden = "\"*/:<>?\\|";
  return c < 0x20 || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// What counts is the part before the first dot, in any ASCII case: "CON.tar.gz" has the stem "con"
// and is refused, "console.js" passes.
bool is_device_name(std::string_view segment) {
  const std::string stem = base::ascii_lower(segment.substr(0, segment.find('.')));
  for (std::string_view device : kDeviceNames) {
    if (stem == device) {
      return true;
    }
  }
  return false;
}

std::unexpected<ProjectPathError> refuse(ProjectPathError::Case kind, std::string_view text = {}) {
  return std::unexpected(ProjectPathError{kind, std::string(text)});
}

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string path_error_message(const ProjectPathError& error) {
  using Case = ProjectPathError::Case;
  // The name as sent may hold a line break or a terminal's escape: never shown as it is.
  const std::string shown = base::echoed_value(error.text);
  switch (error.kind) {
    case Case::empty:
      return "Ein leerer Pfad ist kein Dateiname.";
    case Case::absolute:
      return "Absolute Pfade sind hier nicht erlaubt: " + shown;
    case Case::outside_project:
      return "Der Pfad führt aus dem Projekt heraus: " + shown;
    case Case::forbidden_character:
      return "Unerlaubtes Zeichen im Namen: " + shown;
    case Case::reserved_device_name:
      return "„" + shown + "“ ist unter Windows ein Gerätename und keine Datei.";
    case Case::trailing_dot_or_space:
      return "Ein Name darf nicht auf Punkt oder Leerzeichen enden: " + shown;
    case Case::too_long:
      return "Der Pfad ist zu lang.";
    case Case::outside_via_link:
      return "Der Pfad führt über eine Verknüpfung aus dem Projekt heraus: " + shown;
  }
  return {};
}

std::expected<void, ProjectPathError> validate_path_segment(std::string_view segment) {
  using Case = ProjectPathError::Case;
  // Must come first, since back() below needs at least one character.
  if (segment.empty()) {
    return refuse(Case::empty);
  }
  // Counted in bytes, so a name full of umlauts reaches the limit with fewer letters.
  if (segment.size() > kLongestSegment) {
    return refuse(Case::too_long);
  }
  for (char c : segment) {
    if (is_forbidden_byte(static_cast<unsigned char>(c))) {
      return refuse(Case::forbidden_character, segment);
    }
  }
  if (segment.back() == '.' || segment.back() == ' ') {
    return refuse(Case::trailing_dot_or_space, segment);
  }
  if (is_device_name(segment)) {
    return refuse(Case::reserved_device_name, segment);
  }
  return {};
}

std::expected<void, ProjectPathError> validate_project_name(std::string_view name) {
  using Case = ProjectPathError::Case;
  if (base::is_blank(name)) {
    return refuse(Case::empty);
  }
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return refuse(Case::forbidden_character, name);
  }
  // The segment check would refuse these too, but for their trailing dot; here the message says
  // that they lead out of the project.
  if (name == "." || name == "..") {
    return refuse(Case::outside_project, name);
  }
  return validate_path_segment(name);
}

namespace {

// The segments a relative path keeps once "." and ".." are applied; a ".." above the project
// or a segment no file may have is refused.
std::expected<std::vector<std::string_view>, ProjectPathError> kept_segments(
    std::string_view path) {
  using Case = ProjectPathError::Case;
  // The entries are views into `path` and hold only as long as its text does.
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  // With "<=" a path ending in a separator yields one last empty segment, which is skipped: "a/"
  // gives "a" and "".
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) {
      ++end;
    }
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") {
      continue;
    }
    if (segment == "..") {
      // Tested at the moment the ".." appears, so "a/../../b" is refused although a later segment
      // goes down again.
      if (kept.empty()) {
        return refuse(Case::outside_project, path);
      }
      kept.pop_back();
      continue;
    }
    // Checked before a later ".." can drop it: "a?/../b" is refused even though just "b" would
    // remain.
    MIREVAST_TRY(validate_path_segment(segment));
    kept.push_back(segment);
    if (kept.size() > kDeepestPath) {
      return refuse(Case::too_long);
    }
  }
  return kept;
}

}  // namespace

std::expected<std::string, ProjectPathError> resolve_project_path(std::string_view path) {
  using Case = ProjectPathError::Case;
  if (base::is_blank(path)) {
    return refuse(Case::empty);
  }
  if (path.size() > kLongestPath) {
    return refuse(Case::too_long);
  }
  // "C:x" is caught here as a drive form; a colon further along, as in "ab:c", is left to the
  // segment check as a forbidden character.
  if (is_separator(path.front()) || (path.size() >= 2 && path[1] == ':')) {
    return refuse(Case::absolute, path);
  }
  MIREVAST_TRY(const auto kept, kept_segments(path));
  // A path such as "a/.." names the project folder itself, which is no file in it.
  if (kept.empty()) {
    return refuse(Case::outside_project, path);
  }
  // Either separator in the input comes out as "/". Kept segments are not empty, so an empty
  // `joined` marks the first one.
  std::string joined;
  for (std::string_view segment : kept) {
    joined += joined.empty() ? "" : "/";
    joined += segment;
  }
  return joined;
}

}  // namespace mirevast::coding
