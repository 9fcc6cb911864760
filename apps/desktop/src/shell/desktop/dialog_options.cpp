/*
 * Turns the page's JSON dialog options into FileDialogOptions or MessageDialogOptions, or into a
 * German refusal text. Small readers each take one field: a missing or null one becomes its
 * default, a value of the wrong type is refused. The two public readers run them all and return
 * the first refusal in a fixed order, so half-filled options never leave them. extension_pattern
 * is a separate, later step that makes a file chooser glob from an extension accepted here.
 */
#include "shell/desktop/dialog_options.hpp"

#include <cctype>

namespace mirevast::shell {

namespace {

using Refusal = std::unexpected<std::string>;

// The page's dialog helpers wrap the options in {options: {...}}; a bare object is read too.
const Json& options_of(const Json& args) {
  // An "options" member that is no object is passed over and the outer object is read in its
  // place.
  if (args.contains("options") && args["options"].is_object()) {
    return args["options"];
  }
  return args;
}

// The order of the tests matters: operator[] on a const object must not be given a missing key, so
// contains has to answer first.
bool absent(const Json& object, const char* name) {
  return !object.contains(name) || object[name].is_null();
}

// Absent, null and "" all come back as an empty string, so callers test empty() to find out
// whether a text was given.
std::expected<std::string, std::string> optional_text(const Json& object, const char* name) {
  if (absent(object, name)) {
    return std::string();
  }
  if (!object[name].is_string()) {
    return Refusal(std::string("Die Dialog-Option ") + name + " muss ein Text sein.");
  }
  return object[name].get<std::string>();
}

std::expected<bool, std::string> optional_flag(const Json& object, const char* name) {
  if (absent(object, name)) {
    return false;
  }
  if (!object[name].is_boolean()) {
    return Refusal(std::string("Die Dialog-Option ") + name + " muss wahr oder falsch sein.");
  }
  return object[name].get<bool>();
}

// Expects the text without its leading dot. "pdf" and "tar.gz" pass; "", "p*f" and "a/b" are
// refused, and "*" is allowed only when it stands alone.
bool valid_extension(const std::string& extension) {
  if (extension == "*") {
    return true;
  }
  if (extension.empty()) {
    return false;
  }
  for (unsigned char c : extension) {
    // Glob characters and separators would widen the filter beyond what it names.
    if (c == '/' || c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || c < 0x20) {
      return false;
    }
  }
  return true;
}

std::expected<FileFilter, std::string> read_filter(const Json& value) {
  constexpr const char* kBad =
      "Ein Dateifilter braucht einen Namen und eine Liste von Dateiendungen.";
  // Each contains test stands before the access to the same key, so a filter lacking either field
  // ends here as a refusal.
  if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
      !value.contains("extensions") || !value["extensions"].is_array()) {
    return Refusal(kBad);
  }
  FileFilter filter{value["name"].get<std::string>(), {}};
  for (const Json& extension : value["extensions"]) {
    if (!extension.is_string()) {
      return Refusal(kBad);
    }
    std::string text = extension.get<std::string>();
    // Only one dot is taken off: ".pdf" becomes "pdf", "..pdf" becomes ".pdf", and "." becomes
    // empty, which valid_extension refuses.
    if (text.starts_with('.')) {
      text.erase(0, 1);
    }
    if (!valid_extension(text)) {
      // Quotes the extension as the page sent it, since text may have lost its dot by now.
      return Refusal("Die Dateiendung \"" + extension.get<std::string>() + "\" ist ungültig.");
    }
    filter.extensions.push_back(std::move(text));
  }
  return filter;
}

std::expected<std::vector<FileFilter>, std::string> read_filters(const Json& object) {
  std::vector<FileFilter> filters;
  if (absent(object, "filters")) {
    return filters;
  }
  if (!object["filters"].is_array()) {
    return Refusal("Die Dialog-Option filters muss eine Liste sein.");
  }
  for (const Json& value : object["filters"]) {
    auto filter = read_filter(value);
    // One bad filter refuses the whole list; the filters read before it are dropped.
    if (!filter) {
      return Refusal(filter.error());
    }
    filters.push_back(std::move(*filter));
  }
  return filters;
}

// The comparison is case-sensitive, so "Warning" is refused, while an absent, null or empty kind
// means info.
std::expected<MessageKind, std::string> read_kind(const Json& object) {
  auto kind = optional_text(object, "kind");
  if (!kind) {
    return Refusal(kind.error());
  }
  if (kind->empty() || *kind == "info") {
    return MessageKind::info;
  }
  if (*kind == "warning") {
    return MessageKind::warning;
  }
  if (*kind == "error") {
    return MessageKind::error;
  }
  return Refusal("Die Art der Meldung muss info, warning oder error sein.");
}

}  // namespace

std::expected<FileDialogOptions, std::string> read_file_dialog_options(const Json& args) {
  const Json& object = options_of(args);
  // The readers have no side effects, so all of them can run before the first result is looked at.
  auto title = optional_text(object, "title");
  auto default_path = optional_text(object, "defaultPath");
  auto filters = read_filters(object);
  auto multiple = optional_flag(object, "multiple");
  auto directory = optional_flag(object, "directory");
  // The first refusal in the order of the options.
  if (!title) {
    return Refusal(title.error());
  }
  if (!default_path) {
    return Refusal(default_path.error());
  }
  if (!filters) {
    return Refusal(filters.error());
  }
  if (!multiple) {
    return Refusal(multiple.error());
  }
  if (!directory) {
    return Refusal(directory.error());
  }
  FileDialogOptions options{std::move(*title), std::nullopt, std::move(*filters), *multiple,
                            *directory};
  // An empty path stays nullopt, which leaves the chooser's starting place untouched.
  if (!default_path->empty()) {
    options.default_path = std::move(*default_path);
  }
  return options;
}

std::expected<MessageDialogOptions, std::string> read_message_dialog_options(const Json& args) {
  // The message's fields are read from args itself, not through options_of. The text is required,
  // though an empty one passes.
  if (!args.contains("message") || !args["message"].is_string()) {
    return Refusal("Die Meldung braucht einen Text.");
  }
  MessageDialogOptions options;
  options.message = args["message"].get<std::string>();
  auto title = optional_text(args, "title");
  auto kind = read_kind(args);
  auto ok_label = optional_text(args, "okLabel");
  if (!title) {
    return Refusal(title.error());
  }
  if (!kind) {
    return Refusal(kind.error());
  }
  if (!ok_label) {
    return Refusal(ok_label.error());
  }
  options.title = std::move(*title);
  options.kind = *kind;
  if (!ok_label->empty()) {
    options.ok_label = std::move(*ok_label);
  }
  return options;
}

std::string extension_pattern(const std::string& extension) {
  if (extension == "*") {
    return "*";
  }
  std::string pattern = "*.";
  // Each letter becomes a two-character class and the rest is copied: "mp3" gives "*.[mM][pP]3".
  // The loop variable is unsigned because isalpha, tolower and toupper are undefined for negative
  // values.
  for (unsigned char c : extension) {
    if (std::isalpha(c) != 0) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

}  // namespace mirevast::shell
