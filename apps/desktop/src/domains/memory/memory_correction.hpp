#pragma once
// A correction of something the assistant keeps, recognised in a chat message: "Ersetze
// Berlin durch Hamburg", "Mein Hund heißt jetzt Bello", "Ab jetzt trinke ich morgens Tee".

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace mirevast::memory {

struct MemoryCorrection {
  // Replace the words `old_words` by `new_words` in the memory that holds them.
  struct Replace {
    std::string old_words;
    std::string new_words;
  };

  // The thing named by `subject` is now called `value`; `relation` is "heißt", "heisst" or
  // "is".
  struct Relation {
    std::string subject;
    std::string relation;
    std::string value;
  };

  // A whole new statement that replaces an older one on the same matter.
  struct Statement {
    std::string text;
  };

  std::variant<Replace, Relation, Statement> change;
  // The message opened with an override or correction phrase, so an unclear outcome deserves
  // an answer. Always true for a relation or a statement.
  bool explicit_request = false;
};

// None for a forget request, a question, or a message that corrects nothing.
std::optional<MemoryCorrection> detect_memory_correction(std::string_view message);

}  // namespace mirevast::memory
