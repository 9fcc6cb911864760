#pragma once
// Lines as the checker and the fixes count them: cut at "\n", one "\r" before it dropped, and a
// final "\n" starts no further line; so a file numbers the same with either line end.

#include <string_view>
#include <vector>

namespace mirevast::coding {

std::vector<std::string_view> text_lines(std::string_view text);

}  // namespace mirevast::coding
