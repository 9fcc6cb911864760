// The settings sections on a migrated database: defaults, which stored texts are taken, which
// keep the default (for that key only), and the texts a save writes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "db/settings_store.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/settings/ai_identity.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/settings/provider_settings.hpp"
#include "domains/voice/voice_settings.hpp"
#include "support/test_database.hpp"

namespace mirevast::settings {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// The loaded section, failing the test on a database error.
template <typename S>
S loaded(const std::expected<S, db::DbError>& section) {
  EXPECT_TRUE(section) << section.error().message;
  return section.value_or(S{});
}

class SectionsTest : public ::testing::Test {
 protected:
  void put(std::string_view key, std::string_view value) {
    ASSERT_TRUE(db::put_setting(db.handle(), key, value));
  }
  std::string stored(std::string_view key) {
    return db.text(fmt::format("SELECT value FROM settings WHERE key = '{}'", key));
  }

  TestDatabase db{migrated_template()};
};

TEST_F(SectionsTest, AnEmptyTableGivesEveryDefault) {
  EXPECT_EQ(loaded(load_general_settings(db.handle())), (GeneralSettings{false, true, "de"}));
  EXPECT_EQ(loaded(load_provider_settings(db.handle())), (ProviderSettings{"ollama", "llama3.1"}));
  EXPECT_EQ(loaded(voice::load_voice_settings(db.handle())),
            (voice::VoiceSettings{true, std::nullopt, 0.3F, "Alt+Space"}));
  EXPECT_EQ(loaded(voice::load_tts_settings(db.handle())),
            (voice::TtsSettings{true, true, 1.0F, 1.45F, std::nullopt, false}));
  EXPECT_EQ(loaded(voice::load_wake_word_settings(db.handle())),
            (voice::WakeWordSettings{false, std::nullopt, voice::WakeAcknowledgment::sound, 6.0F,
                                     voice::BargeInMode::wake_interrupt}));
  EXPECT_EQ(loaded(load_ai_identity(db.handle())), AiIdentity{});

  invoicing::InvoiceSettings invoice = loaded(invoicing::load_invoice_settings(db.handle()));
  EXPECT_EQ(invoice.issuer_name, "");
  EXPECT_EQ(invoice.issuer_country_code, "DE");
  EXPECT_EQ(invoice.issuer_electronic_address_scheme, "EM");
  EXPECT_EQ(invoice.default_tax_rate_bp, 0);
  EXPECT_EQ(invoice.payment_terms_days, 0);
  EXPECT_FALSE(invoice.small_business);
}

TEST_F(SectionsTest, AValueThatDoesNotParseKeepsTheDefaultForThatKeyOnly) {
  put("voice_vad_sensitivity", "0,5");
  put("voice_push_to_talk_key", "F9");
  EXPECT_EQ(loaded(voice::load_voice_settings(db.handle())),
            (voice::VoiceSettings{true, std::nullopt, 0.3F, "F9"}));

  put("tts_volume", "0.8");
  put("tts_speed", " 1.2");
  voice::TtsSettings tts = loaded(voice::load_tts_settings(db.handle()));
  EXPECT_EQ(tts.volume, 0.8F);
  EXPECT_EQ(tts.speed, 1.45F);

  put("wake_follow_up_timeout_secs", "sechs");
  put("wake_barge_in_mode", "natural");
  voice::WakeWordSettings wake = loaded(voice::load_wake_word_settings(db.handle()));
  EXPECT_EQ(wake.follow_up_timeout_secs, 6.0F);
  EXPECT_EQ(wake.barge_in_mode, voice::BargeInMode::natural);

  put("invoice_default_tax_rate_bp", "19 %");
  put("invoice_payment_terms_days", "+14");
  invoicing::InvoiceSettings invoice = loaded(invoicing::load_invoice_settings(db.handle()));
  EXPECT_EQ(invoice.default_tax_rate_bp, 0);
  EXPECT_EQ(invoice.payment_terms_days, 14);
}

TEST_F(SectionsTest, ABooleanIsTrueOnlyForLowerCaseTrueAlsoWhereTheDefaultIsTrue) {
  put("minimize_to_tray", "TRUE");
  put("voice_enabled", "1");
  put("tts_enabled", " true");
  put("tts_greet_on_startup", "true");
  EXPECT_FALSE(loaded(load_general_settings(db.handle())).minimize_to_tray);
  EXPECT_FALSE(loaded(voice::load_voice_settings(db.handle())).enabled);
  voice::TtsSettings tts = loaded(voice::load_tts_settings(db.handle()));
  EXPECT_FALSE(tts.enabled);
  EXPECT_TRUE(tts.greet_on_startup);
}

TEST_F(SectionsTest, EnumerationsFallBackByTheirOwnRule) {
  struct Case {
    std::string_view acknowledgment;
    voice::WakeAcknowledgment read;
  };
  const Case cases[] = {{"Sound", voice::WakeAcknowledgment::none},
                        {"", voice::WakeAcknowledgment::none},
                        {"none", voice::WakeAcknowledgment::none},
                        {"voice", voice::WakeAcknowledgment::voice},
                        {"both", voice::WakeAcknowledgment::both}};
  for (const Case& c : cases) {
    put("wake_acknowledgment", c.acknowledgment);
    EXPECT_EQ(loaded(voice::load_wake_word_settings(db.handle())).acknowledgment, c.read)
        << c.acknowledgment;
  }
  put("wake_barge_in_mode", "Manual");
  EXPECT_EQ(loaded(voice::load_wake_word_settings(db.handle())).barge_in_mode,
            voice::BargeInMode::wake_interrupt);
}

TEST_F(SectionsTest, TextsAreTakenAsStoredAndAnEmptyDeviceIsNone) {
  put("language", "");
  put("active_provider", "");
  put("voice_push_to_talk_key", "");
  put("voice_input_device", "");
  put("tts_output_device", "Lautsprecher (USB)");
  EXPECT_EQ(loaded(load_general_settings(db.handle())).language, "");
  EXPECT_EQ(loaded(load_provider_settings(db.handle())), (ProviderSettings{"", "llama3.1"}));
  voice::VoiceSettings voice = loaded(voice::load_voice_settings(db.handle()));
  EXPECT_EQ(voice.push_to_talk_key, "");
  EXPECT_EQ(voice.input_device, std::nullopt);
  EXPECT_EQ(loaded(voice::load_tts_settings(db.handle())).output_device,
            std::optional<std::string>("Lautsprecher (USB)"));
}

TEST_F(SectionsTest, SavingWritesEveryKeyInItsTextFormAndReadsBack) {
  const voice::WakeWordSettings wake{true, "Mikrofon", voice::WakeAcknowledgment::voice, 2.5F,
                                     voice::BargeInMode::manual};
  ASSERT_TRUE(voice::store_wake_word_settings(db.handle(), wake));
  EXPECT_EQ(stored("wake_enabled"), "true");
  EXPECT_EQ(stored("wake_input_device"), "Mikrofon");
  EXPECT_EQ(stored("wake_acknowledgment"), "voice");
  EXPECT_EQ(stored("wake_follow_up_timeout_secs"), "2.5");
  EXPECT_EQ(stored("wake_barge_in_mode"), "manual");
  EXPECT_EQ(loaded(voice::load_wake_word_settings(db.handle())), wake);

  const voice::VoiceSettings voice{false, std::nullopt, 7.5F, ""};
  ASSERT_TRUE(voice::store_voice_settings(db.handle(), voice));
  EXPECT_EQ(stored("voice_input_device"), "");
  EXPECT_EQ(stored("voice_vad_sensitivity"), "7.5");
  EXPECT_EQ(loaded(voice::load_voice_settings(db.handle())), voice);

  ASSERT_TRUE(voice::store_tts_settings(db.handle(),
                                        voice::TtsSettings{true, false, 1.0F, 6.0F, "", true}));
  EXPECT_EQ(stored("tts_volume"), "1");
  EXPECT_EQ(stored("tts_speed"), "6");
  EXPECT_EQ(loaded(voice::load_tts_settings(db.handle())),
            (voice::TtsSettings{true, false, 1.0F, 6.0F, std::nullopt, true}));

  ASSERT_TRUE(store_general_settings(db.handle(), GeneralSettings{true, false, "en"}));
  EXPECT_EQ(stored("minimize_to_tray"), "false");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM settings WHERE key LIKE '%windows%'"), 0);
  EXPECT_EQ(loaded(load_general_settings(db.handle())), (GeneralSettings{false, false, "en"}));
}

TEST_F(SectionsTest, InvoiceFlagIsOneOrZeroAndEmptyTextsStayEmpty) {
  invoicing::InvoiceSettings invoice;
  invoice.small_business = true;
  invoice.issuer_country_code = "";
  invoice.default_tax_rate_bp = -700;
  ASSERT_TRUE(invoicing::store_invoice_settings(db.handle(), invoice));
  EXPECT_EQ(stored("invoice_small_business"), "1");
  EXPECT_EQ(stored("invoice_default_tax_rate_bp"), "-700");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM settings WHERE key LIKE 'invoice_%'"), 19);
  EXPECT_EQ(loaded(invoicing::load_invoice_settings(db.handle())), invoice);

  put("invoice_small_business", "true");
  EXPECT_FALSE(loaded(invoicing::load_invoice_settings(db.handle())).small_business);
}

TEST_F(SectionsTest, IdentityLoadDerivesWhetherTheVoiceMustBeChosenAgain) {
  struct Case {
    std::string_view gender, voice, setup;
    AiIdentity expected;
  };
  const Case cases[] = {
      {"male", "retired_voice", "1", {"", "", "male", "", false, true}},
      {"female", "   ", "1", {"", "", "female", "", true, false}},
      {"Male", "female_2", "true", {"", "", "", "female_2", true, false}},
      {"", "male_1", "yes", {"", "", "", "male_1", false, false}},
  };
  for (const Case& c : cases) {
    put("ai_identity_user_gender", c.gender);
    put("ai_identity_voice_id", c.voice);
    put("ai_identity_setup_completed", c.setup);
    EXPECT_EQ(loaded(load_ai_identity(db.handle())), c.expected) << c.voice;
  }
}

TEST_F(SectionsTest, IdentityStoreCleansWhatItWrites) {
  const AiIdentity given{
      "\tHerr  Berg ", "  Anna   \u200B  Lena  ", "Female", "male_9", true, true};
  auto cleaned = store_ai_identity(db.handle(), given);
  ASSERT_TRUE(cleaned);
  EXPECT_EQ(*cleaned, (AiIdentity{"Herr Berg", "Anna Lena", "", "", true, false}));
  EXPECT_EQ(stored("ai_identity_setup_completed"), "1");
  EXPECT_EQ(stored("ai_identity_user_gender"), "");
  EXPECT_EQ(loaded(load_ai_identity(db.handle())), *cleaned);
}

TEST(IdentityText, RemovesInvisibleCharactersShrinksBlanksAndCutsCharacters) {
  struct Case {
    std::string_view text;
    std::size_t limit;
    std::string_view cleaned;
  };
  const Case cases[] = {
      {"Anna\tBerg", 32, "AnnaBerg"},  // a tab is removed, not read as a blank
      {"  Anna \u00A0\u3000 Berg  ", 32, "Anna Berg"},
      {"\u202EAnna\uFEFF\u2060", 32, "Anna"},
      {"ÄÖÜß", 2, "ÄÖ"},
      {"ab cd", 3, "ab "},
      {"", 32, ""},
      {std::string_view("0123456789012345678901234567890123456789"), 32,
       "01234567890123456789012345678901"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_identity_text(c.text, c.limit), c.cleaned) << c.text;
  }
}

}  // namespace
}  // namespace mirevast::settings
