#pragma once
// Politeness and repetition words that open a request ("bitte nochmal: dass …") and never
// belong to what it names.

#include <string_view>

namespace mirevast::memory {

// The text without leading "bitte"/"please", filler words ("wieder", "nochmal", "doch", …)
// and a leading "dass "/"that "; a slice of it.
std::string_view strip_filler_words(std::string_view text);

// The text without a leading "ab"/"Ab" word, as in "ab Montag …"; a slice of it.
std::string_view strip_leading_ab(std::string_view text);

}  // namespace mirevast::memory
