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

struct Matched {
  std::string id;
  std::string content;
  std::string new_content;
};

struct Unchanged {
  std::string id;
  std::string content;
};

// Several memories fit; the caller lists them and asks which one is meant.
struct Ambiguous {
  std::vector<std::string> contents;
};

// The memory fits by its words, but the words to replace are not written in it that way.
struct NoReplacement {
  std::string content;
};

// Sensitive data is never rewritten from a chat message.
struct Sensitive {
  std::string content;
};

struct NoMatch {};

using MemoryReferenceMatch =
    std::variant<Matched, Unchanged, Ambiguous, NoReplacement, Sensitive, NoMatch>;

// The memories are matched in the order given.
MemoryReferenceMatch match_memory_reference(const std::vector<MemoryText>& memories,
                                            const MemoryCorrection& correction);

}  // namespace mirevast::memory
