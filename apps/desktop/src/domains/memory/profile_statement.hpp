#pragma once
// What the owner says about themselves in an ordinary chat message: how to be addressed, how
// answers should be, a goal, their work rhythm and their business. Each is taken from the
// owner's own words after a fixed phrase ("Nenn mich …"), at most one per kind, and nothing
// at all from a message that tries to change one of the system's own rules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::memory {

enum class StatementKind { fact, preference, goal, pattern, hypothesis };

inline constexpr std::string_view kAddressLabel = "Bevorzugte Anrede";
inline constexpr std::string_view kAnswerStyleLabel = "Bevorzugter Antwortstil";
inline constexpr std::string_view kGoalLabel = "Ziel";
inline constexpr std::string_view kWorkRhythmLabel = "Arbeitsrhythmus";
inline constexpr std::string_view kBusinessLabel = "Geschäft";

struct ProfileStatement {
  std::string value;       // 1 to 120 characters, as the owner wrote them
  std::string_view label;  // one of the five labels above
  StatementKind kind;

  bool operator==(const ProfileStatement&) const = default;
};

inline constexpr std::size_t kMostStatementChars = 120;

// In the order address, answer style, goal, work rhythm, business.
std::vector<ProfileStatement> capture_profile_statement(std::string_view message);

// The words after the first place where the phrase starts the message or follows a
// character that is no letter or digit, compared ignoring case on the message as typed (so a
// character that lower-cases to two cannot shift the cut). They end at a line feed, "!", ",",
// ";", "?" or a "." that is not between two digits; blanks and double quotes around them go.
// None when empty or longer than 120 characters.
std::optional<std::string> extract_after_phrase(std::string_view message, std::string_view phrase);

}  // namespace mirevast::memory
