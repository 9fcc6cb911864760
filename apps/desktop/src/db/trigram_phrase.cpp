/*
 * Quotes the text for full-text search: a"b becomes "a""b", and empty text gives "".
 */
#include "db/trigram_phrase.hpp"

namespace mirevast::db {

std::string trigram_phrase(std::string_view text) {
  std::string phrase = "\"";
  for (const char c : text) {
    phrase += c;
    if (c == '"') {
      phrase += '"';
    }
  }
  return phrase + '"';
}

}  // namespace mirevast::db
