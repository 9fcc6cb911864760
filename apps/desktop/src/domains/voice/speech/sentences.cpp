#include "domains/voice/speech/sentences.hpp"

#include "base/unicode_space.hpp"

namespace mirevast::voice {

namespace {

void keep(std::vector<std::string>& sentences, std::string_view piece) {
  const std::string_view trimmed = base::trim_white_space(piece);
  if (!trimmed.empty()) {
    sentences.emplace_back(trimmed);
  }
}

}  // namespace

std::vector<std::string> split_into_sentences(std::string_view text) {
  // The four enders are ASCII, so they never occur inside a multi-byte character.
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' || c == '!' || c == '?' || c == '\n') {
      keep(sentences, text.substr(start, at + 1 - start));
      start = at + 1;
    }
  }
  keep(sentences, text.substr(start));
  return sentences;
}

}  // namespace mirevast::voice
