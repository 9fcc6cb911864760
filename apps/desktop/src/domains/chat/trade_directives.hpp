#pragma once
// The buy and sell imperatives a model answer may contain ("kaufe jetzt", "go long", …): the
// assistant gives probabilities and scenarios, never such a directive.

#include <string_view>
#include <vector>

namespace mirevast::chat {

// The directives the text contains, in the fixed table order, each once; plain substrings of
// the lower-cased text, so overlapping phrases are each reported. Empty when there is none.
std::vector<std::string_view> find_trade_directives(std::string_view text);

}  // namespace mirevast::chat
