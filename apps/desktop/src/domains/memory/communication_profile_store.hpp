#pragma once
// The communication preferences of one account scope, as the local profile holds them.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/memory/communication_profile_cloud.hpp"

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

// The user's own preferences, in one statement: the scope's row is written or replaced whole
// (an absent preference clears the stored one), confidence 1.0, source "explicit", updated
// now. A value the table does not allow is refused by its checks.
std::expected<void, db::DbError> save_local_communication_profile(
    sqlite3* db, std::string_view scope, const ProfilePreferences& preferences);

// The scope's profile; without a row, one whose preferences are all absent.
std::expected<CommunicationProfile, db::DbError> load_communication_profile(sqlite3* db,
                                                                            std::string_view scope);

}  // namespace mirevast::memory
