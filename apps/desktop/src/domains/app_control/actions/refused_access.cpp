#include "domains/app_control/actions/refused_access.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/echoed_value.hpp"
#include "base/path_inside.hpp"

namespace mirevast::app_control {

namespace {

// EACCES and EPERM as the shells and the usual tools write them, in English and German.
constexpr std::array<std::string_view, 5> kRefusals = {
    "Permission denied", "Keine Berechtigung", "Operation not permitted", "Vorgang nicht zulässig",
    "Die Operation ist nicht erlaubt"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kQuotes = {
    {{"'", "'"}, {"‘", "’"}, {"\"", "\""}, {"„", "“"}, {"“", "”"}}};
constexpr std::size_t kMostReadLines = 200;
constexpr std::size_t kMostToldPaths = 3;

std::size_t refusal_at(std::string_view line) {
  for (const std::string_view refusal : kRefusals) {
    if (const std::size_t at = line.find(refusal); at != std::string_view::npos) {
      return at;
    }
  }
  return std::string_view::npos;
}

std::vector<std::string> quoted_paths(std::string_view line) {
  std::vector<std::string> paths;
  for (const auto& [open, close] : kQuotes) {
    std::size_t from = line.find(open);
    while (from != std::string_view::npos) {
      const std::size_t start = from + open.size();
      const std::size_t end = line.find(close, start);
      if (end == std::string_view::npos) {
        break;
      }
      if (line.substr(start, end - start).starts_with('/')) {
        paths.emplace_back(line.substr(start, end - start));
      }
      from = line.find(open, end + close.size());
    }
  }
  return paths;
}

// "/bin/sh: 1: cannot create /x: Permission denied": the last word before the refusal, since a
// shell names itself first.
std::vector<std::string> unquoted_path(std::string_view line, std::size_t refusal) {
  std::string_view before = line.substr(0, refusal);
  std::string_view last;
  std::size_t start = 0;
  while (start < before.size()) {
    const std::size_t end = std::min(before.find(' ', start), before.size());
    std::string_view word = before.substr(start, end - start);
    while (word.ends_with(':')) {
      word.remove_suffix(1);
    }
    if (word.starts_with('/')) {
      last = word;
    }
    start = end + 1;
  }
  return last.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(last)};
}

std::vector<std::string> refused_paths(std::string_view errors) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (std::size_t lines = 0; start < errors.size() && lines < kMostReadLines; ++lines) {
    const std::size_t end = std::min(errors.find('\n', start), errors.size());
    const std::string_view line = errors.substr(start, end - start);
    start = end + 1;
    const std::size_t refusal = refusal_at(line);
    if (refusal == std::string_view::npos) {
      continue;
    }
    std::vector<std::string> named = quoted_paths(line);
    if (named.empty()) {
      named = unquoted_path(line, refusal);
    }
    for (std::string& path : named) {
      if (std::ranges::find(paths, path) == paths.end()) {
        paths.push_back(std::move(path));
      }
    }
  }
  return paths;
}

enum class Refused { writing, reading, closed, making };

struct ToldPath {
  std::string sentence;
  Refused refused;
};

// The sentence for one path. In the home folder the shell sees only what it may read, so there
// a refusal is one of writing; elsewhere a place it may not read is told as such.
std::optional<ToldPath> told(const std::vector<platform::ReachPlace>& places,
                             const std::string& home, const std::string& written) {
  const auto real = base::canonical_path(written);
  if (!real) {
    return std::nullopt;
  }
  const std::string path = real->string();
  const std::string shown = base::without_control_characters(written);
  const platform::PlaceAccess access = platform::access_at(places, path);
  if (access == platform::PlaceAccess::closed) {
    return ToldPath{fmt::format("„{}“ liegt in einem Bereich, in dem Zugangsdaten oder die Daten "
                                "von Mirevast liegen: Dort liest und ändert die Shell nichts.",
                                shown),
                    Refused::closed};
  }
  const bool seen_as_readable =
      platform::at_or_beneath(path, home) || platform::is_readable(access);
  if (!seen_as_readable) {
    return ToldPath{
        fmt::format("„{}“ liegt außerhalb der Ordner, die die Shell lesen darf.", shown),
        Refused::reading};
  }
  if (std::error_code ignored; !platform::at_or_beneath(path, home) &&
                               std::filesystem::is_directory(path, ignored) &&
                               platform::holds_unreadable_place(places, path)) {
    return ToldPath{fmt::format("„{}“ listet die Shell nicht auf, weil darin etwas liegt, das sie "
                                "nicht lesen darf; was sie darin lesen darf, erreicht sie über "
                                "seinen Namen.",
                                shown),
                    Refused::reading};
  }
  if (access != platform::PlaceAccess::writable) {
    return ToldPath{fmt::format("„{}“ liegt außerhalb der freigegebenen Ordner.", shown),
                    Refused::writing};
  }
  // A new entry beside a place kept from writing: the kernel's rules cannot tell the two apart.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (std::error_code missing;
      !std::filesystem::exists(std::filesystem::symlink_status(path, missing)) &&
      platform::holds_unwritable_place(places, folder.string())) {
    return ToldPath{fmt::format("In „{}“ legt die Shell nichts Neues an, weil darin etwas liegt, "
                                "das sie nicht ändern darf. Ihr eigener temporärer Ordner, den "
                                "TMPDIR nennt, steht ihr offen.",
                                base::without_control_characters(folder.string())),
                    Refused::making};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refused_access_note(const ShellPlaces& places, std::string_view errors) {
  const std::vector<std::string> paths = refused_paths(errors);
  if (paths.empty()) {
    return std::nullopt;
  }
  const auto reach = platform::reach_places(released_shell_reach(places));
  const auto home = base::canonical_path(places.home);
  std::vector<std::string> sentences;
  bool writing = false;
  bool reading = false;
  for (const std::string& path : paths) {
    if (sentences.size() == kMostToldPaths) {
      break;
    }
    if (auto sentence = told(reach, home ? home->string() : places.home.string(), path)) {
      sentences.push_back(std::move(sentence->sentence));
      writing = writing || sentence->refused == Refused::writing;
      reading = reading || sentence->refused == Refused::reading;
    }
  }
  if (sentences.empty()) {
    return std::nullopt;
  }
  if (reading) {
    sentences.emplace_back(
        "Lesen darf die Shell die Ordner des Systems, deinen Benutzerordner ohne seine "
        "versteckten Dateien und Ordner (bis auf Einstellungen wie .gitconfig und .vimrc), den "
        "temporären Ordner und Wechseldatenträger.");
  }
  if (writing) {
    sentences.push_back(fmt::format(
        "Schreiben darf die Shell nur in: {}. Weitere Ordner gibst du unter Einstellungen → "
        "Programmzugriff frei.",
        fmt::join(shell_write_folders(places), ", ")));
  }
  return fmt::format("{}", fmt::join(sentences, " "));
}

}  // namespace mirevast::app_control
