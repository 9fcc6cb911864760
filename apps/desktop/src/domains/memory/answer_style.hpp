#pragma once
// How the user wants answers to sound (length, formality, directness, technical depth), as a
// few fixed German sentences for the model. Both kinds of communication profile, the local one
// and the hosted one, carry the four fields under the same names.

#include <optional>
#include <string>

namespace mirevast::memory {

struct AnswerStyle {
  const std::optional<std::string>& response_length;
  const std::optional<std::string>& formality;
  const std::optional<std::string>& directness;
  const std::optional<std::string>& technical_depth;
};

// The profile's four fields, borrowed.
template <class Profile>
AnswerStyle answer_style_of(const Profile& profile) {
  return {profile.response_length, profile.formality, profile.directness, profile.technical_depth};
}

// The sentences in field order, one blank apart; none when no field gives one. Values are
// compared exactly: "Short" is not "short". Length and formality always speak when present,
// directness and depth only at the ends of their scales.
std::optional<std::string> answer_style_instructions(const AnswerStyle& style);

}  // namespace mirevast::memory
