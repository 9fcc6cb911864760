#pragma once
// What speech output reads aloud one piece at a time: the text cut after every '.', '!', '?'
// and line feed, each piece trimmed of white space, empty pieces left out. The closing
// character stays with its sentence; nothing else ends one, so "z. B." gives "z." and "B.".

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::voice {

std::vector<std::string> split_into_sentences(std::string_view text);

}  // namespace mirevast::voice
