#pragma once
// The parser's fixed words: the verbs of typing, keys and clicks, the key names, the words and
// phrases that ask to open something, and the filler words of a polite request. Callers pass
// lower-cased text; nothing here folds case.

#include <optional>
#include <span>
#include <string_view>

#include "domains/app_control/app_capability.hpp"

namespace mirevast::app_control {

// The verb of an input command; its index plus 3 is its capability's.
enum class InputVerb { type, keys, click };

AppCapability verb_capability(InputVerb verb);

// The first list with a word in the text: typing, then keys, then clicks.
std::optional<InputVerb> action_verb(std::string_view text);

// The verb of a file command; its capabilities are file_write, file_move and file_delete.
enum class FileVerb { write, move, remove };

AppCapability file_verb_capability(FileVerb verb);

// Whether the text holds one of the verb's words or phrases ("lösche", "move file", …).
bool has_file_verb(std::string_view text, FileVerb verb);

// The first of move, delete and write whose words the text holds.
std::optional<FileVerb> file_verb_in(std::string_view text);

// "strg" → "ctrl", "eingabetaste" → "enter", "f5" → "f5"; the whole word only.
std::optional<std::string_view> canonical_key_name(std::string_view word);

bool is_modifier_key(std::string_view canonical);

// Whether the text asks to open or start something; a question about it does not.
bool is_open_phrase(std::string_view text);

// The words a polite request wraps a command in ("kannst", "bitte", "mal", …).
std::span<const std::string_view> filler_words();
bool is_filler_word(std::string_view word);

}  // namespace mirevast::app_control
