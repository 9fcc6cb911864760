#pragma once
// Which kept memory a chat correction means, found by its words alone, and what the memory
// says once corrected; or why that cannot be decided or done here.

#include <string>
#include <variant>
#include <vector>

#include "domains/memory/memory_correction.hpp"

namespace mirevast::memory {

// One memory offered for matching: the local id in decimal, or the cloud id.
struct MemoryText {
  std::string id;
  std::string content;
};

struct ReferenceMatched {
  std::string id;
  std::string content;
  std::string new_content;
};

struct ReferenceUnchanged {
  std::string id;
  std::string content;
};

// Several memories fit; the caller lists them and asks which one is meant.
struct ReferenceAmbiguous {
  std::vector<std::string> contents;
};

// The memory fits by its words, but the words to replace are not written in it that way.
struct ReferenceNoReplacement {
  std::string content;
};

// Sensitive data is never rewritten from a chat message.
struct ReferenceSensitive {
  std::string content;
};

struct ReferenceNoMatch {};

using MemoryReferenceMatch =
    std::variant<ReferenceMatched, ReferenceUnchanged, ReferenceAmbiguous, ReferenceNoReplacement,
                 ReferenceSensitive, ReferenceNoMatch>;

// The memories are matched in the order given.
MemoryReferenceMatch match_memory_reference(const std::vector<MemoryText>& memories,
                                            const MemoryCorrection& correction);

}  // namespace mirevast::memory
