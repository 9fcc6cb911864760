#pragma once
// The phrases that ask the assistant to remember, shared by the remember, forget and
// correction recognisers. Longer phrases come first so that "merke dir das" wins over
// "merke dir".

#include <array>
#include <string_view>

namespace mirevast::memory {

inline constexpr std::array<std::string_view, 24> kRememberPhrases = {
    "speicher das in deinem gehirn",
    "speichere das in deinem gehirn",
    "speicher in deinem gehirn",
    "speichere in deinem gehirn",
    "speicher das im gehirn",
    "speichere das im gehirn",
    "speicher im gehirn",
    "speichere im gehirn",
    "speicher das für später",
    "speichere das für später",
    "speicher das dauerhaft",
    "speichere das dauerhaft",
    "behalte das dauerhaft",
    "behalte dauerhaft",
    "merke dir das",
    "merk dir das",
    "merke dir",
    "merk dir",
    "speicher das",
    "speichere das",
    "remember this",
    "remember that",
    "remember:",
    "remember,"};

// "Vergiss nicht, …" asks to remember what follows or precedes it.
inline constexpr std::array<std::string_view, 5> kRememberNegations = {
    "vergiss das nicht", "vergiss nicht", "don't forget", "dont forget", "do not forget"};

}  // namespace mirevast::memory
