#pragma once
// The key a learning is deduplicated by: a prefix naming what it is about and a slug of its
// label, so that a restatement with another value lands on the same subject
// ("preference:bevorzugte-anrede").

#include <string>
#include <string_view>

namespace mirevast::learning {

// The label lower-cased, each run of characters that are no letter or digit (Unicode) one
// "-", none at either end.
std::string learning_subject_key(std::string_view prefix, std::string_view label);

}  // namespace mirevast::learning
