#pragma once
// What a command names: a released program by its names, a website by its plain name, a web
// address, a path ("/…" or "~/…"), a file name, or the contents of a new file.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/programs/app_access_entry.hpp"

namespace mirevast::app_control {

using ProgramEntries = std::span<const AppAccessEntry>;

// The fixed names of a catalogue program, then its display name, all lower case.
std::vector<std::string> program_aliases(const AppAccessEntry& entry);

// The entry with the longest name (3 bytes at least) standing as whole words in the lower-cased
// text; else, when the text says "browser", the only allowed browser.
const AppAccessEntry* find_named_program(std::string_view lower_text, ProgramEntries entries);

// The one browser the user allowed; none when there are none or several.
const AppAccessEntry* only_allowed_browser(ProgramEntries entries);

// The start page of a known website named in the text, unless the name is part of the
// browser's own names ("google" for Google Chrome).
std::optional<std::string> website_for(std::string_view lower_text, const AppAccessEntry& browser);

// App keys and web addresses the text names, in order of first mention, each once.
std::vector<std::string> named_targets(std::string_view text, ProgramEntries entries);

// A web address, else a path cut at its file name and before a trailing phrase naming the
// program.
std::optional<std::string> extract_target(std::string_view text,
                                          const AppAccessEntry* program = nullptr);

// The quoted text, else a path target, else the first word that looks like a file name.
std::optional<std::string> extract_file_path(std::string_view text);

// The path up to the end of its first blank-separated piece that looks like a file name.
std::string cut_at_file_name(std::string_view path);

// The text before the first marker of a file's contents.
std::string_view cut_before_content(std::string_view text);

// The contents after the first marker (in the markers' order) that has any; else empty.
std::string content_after_marker(std::string_view text);

// The text without the given marks (whole characters) at either end.
std::string_view strip_marks(std::string_view text, std::span<const std::string_view> marks);

// U+0022, “, ”, „: the marks a query or contents may be wrapped in.
std::span<const std::string_view> quotation_marks();

}  // namespace mirevast::app_control
