#pragma once
// The assistant's identity as kept on this device: how it addresses the user, its own name,
// the user's gender and its voice. There is no built-in assistant name.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::settings {

struct AiIdentity {
  std::string preferred_address;
  std::string assistant_name;
  std::string user_gender;  // "male", "female" or empty
  std::string voice_id;     // "male_1", "male_2", "female_1", "female_2" or empty
  bool setup_completed = false;
  // The stored voice is no longer offered and must be chosen again. Derived, never stored.
  bool voice_setup_required = false;

  bool operator==(const AiIdentity&) const = default;
};

inline constexpr std::size_t kIdentityTextLimit = 32;

// All six members required on input; a gender or voice outside the allowed values is taken
// here and cleared by store_ai_identity.
const base::RecordForm<AiIdentity>& ai_identity_form();

// The allowed values, compared exactly (case matters, no trimming).
bool is_identity_gender(std::string_view text);
bool is_identity_voice(std::string_view text);

std::expected<AiIdentity, db::DbError> load_ai_identity(sqlite3* db);

// The name the assistant goes by: the stored one trimmed, a blank one "Mirevast".
std::string_view assistant_display_name(const AiIdentity& identity);

// What the two sides of a conversation are called by: the assistant's name and the user's
// address (where one is set), so that a turn does not search the user's documents for them.
std::vector<std::string> conversation_names(const AiIdentity& identity);

// Stores the cleaned identity and answers it, with voice_setup_required false.
std::expected<AiIdentity, db::DbError> store_ai_identity(sqlite3* db, const AiIdentity& identity);

// Drops control and invisible formatting characters, shrinks runs of white space to one blank
// with none at either end, and keeps the first `limit` characters.
std::string normalize_identity_text(std::string_view text, std::size_t limit);

}  // namespace mirevast::settings
