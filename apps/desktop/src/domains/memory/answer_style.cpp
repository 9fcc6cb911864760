/*
 * Turns up to four optional profile values into German sentences for the model. The wording sits
 * in one constant table per field, and a shared lookup picks the sentence, so the code that joins
 * them knows nothing about the fields. Sentences are appended in a fixed order, and an empty text
 * at the end becomes nullopt.
 */
#include "domains/memory/answer_style.hpp"

#include <string_view>

namespace mirevast::memory {

namespace {

// A field's two ends of the scale and what every other value says (empty: nothing).
struct Scale {
  std::string_view first_value;
  std::string_view first_sentence;
  std::string_view second_value;
  std::string_view second_sentence;
  std::string_view otherwise;
};

constexpr Scale kLength{"short", "Antworte kurz und knapp.", "long", "Antworte ausführlich.",
                        "Antworte in mittlerer Länge."};
constexpr Scale kFormality{"casual", "Sprich locker und informell.", "formal",
                           "Sprich formell und professionell.", "Sprich neutral."};
// The empty last entry keeps middle values silent: "medium" adds nothing here, while in kLength it
// gives "Antworte in mittlerer Länge."
constexpr Scale kDirectness{"direct", "Komm direkt auf den Punkt.", "gentle",
                            "Formuliere zurückhaltend und behutsam.", ""};
constexpr Scale kDepth{"low", "Vermeide Fachjargon, erkläre einfach.", "high",
                       "Nutze gerne Fachbegriffe und technische Details.", ""};

std::string_view sentence_on(const Scale& scale, std::string_view value) {
  if (value == scale.first_value) {
    return scale.first_sentence;
  }
  if (value == scale.second_value) {
    return scale.second_sentence;
  }
  return scale.otherwise;
}

// A missing value adds nothing, but an empty or unknown text is still a value and gets the scale's
// otherwise sentence.
void add_sentence(std::string& text, const std::optional<std::string>& value, const Scale& scale) {
  if (!value) {
    return;
  }
  const std::string_view sentence = sentence_on(scale, *value);
  if (sentence.empty()) {
    return;
  }
  // The blank goes in front of a later sentence, so skipped fields leave no double or trailing
  // blanks.
  if (!text.empty()) {
    text += ' ';
  }
  text += sentence;
}

}  // namespace

std::optional<std::string> answer_style_instructions(const AnswerStyle& style) {
  std::string text;
  add_sentence(text, style.response_length, kLength);
  add_sentence(text, style.formality, kFormality);
  add_sentence(text, style.directness, kDirectness);
  add_sentence(text, style.technical_depth, kDepth);
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace mirevast::memory
