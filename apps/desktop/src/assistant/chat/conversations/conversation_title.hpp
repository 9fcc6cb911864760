#pragma once
// The title of a conversation, derived from the first message the user wrote: greetings, the
// assistant's name and polite filler go, the ends lose their punctuation, the text is cut after
// whole words and starts with a capital, so the list names topics instead of "Hallo Mirevast".

#include <string>
#include <string_view>

namespace mirevast::chat {

// Never empty: a message without letters or digits gets "Nachricht", or "Sprachnachricht"
// when it came in by voice.
std::string derive_title(std::string_view text, bool voice);

// The text without "!", ",", "-", ".", ":", ";", "?" and "…" at either end.
std::string_view trim_title_punctuation(std::string_view text);

}  // namespace mirevast::chat
