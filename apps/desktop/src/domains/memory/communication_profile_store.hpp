#pragma once
// The communication preferences of one account scope, as the local profile holds them.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::memory {

struct CommunicationProfile {
  std::optional<std::string> preferred_language;
  std::optional<std::string> response_length;
  std::optional<std::string> formality;
  std::optional<std::string> directness;
  std::optional<std::string> technical_depth;
  std::optional<std::string> tone;
  double confidence = 0;
  std::optional<std::string> source;
  std::optional<std::string> updated_at;

  // An empty text counts as a preference: only an absent one does not.
  bool has_any_preference() const;
};

// The scope's profile; without a row, one whose preferences are all absent.
std::expected<CommunicationProfile, db::DbError> load_communication_profile(sqlite3* db,
                                                                            std::string_view scope);

}  // namespace mirevast::memory
