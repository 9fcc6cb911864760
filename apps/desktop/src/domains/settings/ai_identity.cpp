/*
 * Cleans, stores and loads the assistant's identity, with one record form naming both the JSON
 * members and the settings keys. Storing normalises the two free texts and clears a gender or
 * voice outside the fixed lists. Loading derives voice_setup_required from the stored voice text
 * and lowers setup_completed when that flag is set. The flag itself is not stored, so it has to be
 * worked out anew on every load.
 */
#include "domains/settings/ai_identity.hpp"

#include <array>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::settings {

namespace {

constexpr std::array<std::string_view, 2> kGenders = {"male", "female"};
constexpr std::array<std::string_view, 4> kVoiceIds = {"male_1", "male_2", "female_1", "female_2"};
const base::ChoiceForm kGenderForm{{}, kGenders};
const base::ChoiceForm kVoiceForm{{}, kVoiceIds};

// The scalar value of one whole UTF-8 character.
char32_t decode_char(std::string_view ch) {
  // Needs a non-empty character, since front() of an empty view is undefined.
  const auto lead = static_cast<unsigned char>(ch.front());
  if (ch.size() == 1) {
    return lead;
  }
  // The mask keeps the payload bits of the lead byte, 0x0F for three bytes, and each further byte
  // adds six bits. For the euro sign, E2 82 AC, the value goes from 0x2 to 0x82 to 0x20AC.
  char32_t value = lead & (0x7FU >> ch.size());
  for (std::size_t i = 1; i < ch.size(); ++i) {
    value = (value << 6U) | (static_cast<unsigned char>(ch[i]) & 0x3FU);
  }
  return value;
}

// Control characters and the invisible ones that can hide or reorder text.
bool is_removed(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// The voice id also tells whether a voice that is no longer offered was chosen; a blank one
// counts as none chosen.
base::Field<AiIdentity> voice_id_field() {
  auto voice = base::field("voiceId", "ai_identity_voice_id", &AiIdentity::voice_id, kVoiceForm);
  // Replaces the field's own reader so that one stored text sets two members. A voice outside the
  // list, say "male_3", leaves voice_id empty and sets the flag; a text of blanks leaves both
  // unset.
  voice.read_stored = [](AiIdentity& identity, std::string_view text) {
    kVoiceForm.read_stored(identity.voice_id, text);
    identity.voice_setup_required =
        identity.voice_id.empty() && !base::trim_white_space(text).empty();
  };
  return voice;
}

}  // namespace

const base::RecordForm<AiIdentity>& ai_identity_form() {
  using S = AiIdentity;
  static const base::RecordForm<S> form{
      "AiIdentity",
      {
          base::field("preferredAddress", "ai_identity_preferred_address", &S::preferred_address,
                      base::TextForm{}),
          base::field("assistantName", "ai_identity_assistant_name", &S::assistant_name,
                      base::TextForm{}),
          base::field("userGender", "ai_identity_user_gender", &S::user_gender, kGenderForm),
          voice_id_field(),
          base::field("setupCompleted", "ai_identity_setup_completed", &S::setup_completed,
                      base::DigitFlagForm{"true"}),
          base::json_only_field("voiceSetupRequired", &S::voice_setup_required, base::BoolForm{}),
      }};
  return form;
}

bool is_identity_gender(std::string_view text) {
  return kGenderForm.is_allowed(text);
}

bool is_identity_voice(std::string_view text) {
  return kVoiceForm.is_allowed(text);
}

// The result is a view into identity unless the fallback is used, so it must not outlive the
// identity; conversation_names copies it for that reason.
std::string_view assistant_display_name(const AiIdentity& identity) {
  const std::string_view name = base::trim_white_space(identity.assistant_name);
  return name.empty() ? std::string_view("Mirevast") : name;
}

std::vector<std::string> conversation_names(const AiIdentity& identity) {
  std::vector<std::string> names{std::string(assistant_display_name(identity))};
  const std::string_view address = base::trim_white_space(identity.preferred_address);
  if (!address.empty()) {
    names.emplace_back(address);
  }
  return names;
}

std::expected<AiIdentity, db::DbError> load_ai_identity(sqlite3* db) {
  auto identity = db::load_record(db, ai_identity_form(), AiIdentity{});
  if (identity && identity->voice_setup_required) {
    identity->setup_completed = false;  // the setup is not finished until a voice is chosen
  }
  return identity;
}

std::expected<AiIdentity, db::DbError> store_ai_identity(sqlite3* db, const AiIdentity& identity) {
  AiIdentity cleaned = identity;
  cleaned.preferred_address =
      normalize_identity_text(identity.preferred_address, kIdentityTextLimit);
  cleaned.assistant_name = normalize_identity_text(identity.assistant_name, kIdentityTextLimit);
  // An unknown gender or voice is no error: the value is emptied and the rest of the identity is
  // still stored.
  if (!is_identity_gender(cleaned.user_gender)) {
    cleaned.user_gender.clear();
  }
  if (!is_identity_voice(cleaned.voice_id)) {
    cleaned.voice_id.clear();
  }
  // A voice cleared above counts as none chosen, so the flag is false now and is not raised by the
  // next load either.
  cleaned.voice_setup_required = false;
  // Returns early with the database error, so the cleaned identity is answered only once it has
  // been stored.
  MIREVAST_TRY(db::store_record(db, ai_identity_form(), cleaned));
  return cleaned;
}

std::string normalize_identity_text(std::string_view text, std::size_t limit) {
  std::string out;
  bool blank_pending = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t next = base::next_char_boundary(text, pos);
    std::string_view ch = text.substr(pos, next - pos);
    pos = next;
    // Tested before white space, so a tab or line feed, being below 0x20, vanishes and does not
    // become a blank: "a\tb" gives "ab".
    if (is_removed(decode_char(ch))) {
      continue;
    }
    if (base::contains_white_space(ch)) {
      // The blank is only noted here and written when another character follows, which drops
      // blanks at the end; with nothing written yet it is not even noted, which drops those at the
      // start. "  Ada   L " becomes "Ada L".
      blank_pending = !out.empty();
      continue;
    }
    if (blank_pending) {
      out += ' ';
      blank_pending = false;
    }
    out += ch;
  }
  return std::string(base::utf8_prefix(out, limit));
}

}  // namespace mirevast::settings
