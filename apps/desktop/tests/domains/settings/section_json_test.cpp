// The JSON forms of the settings records: what the writer emits, what the reader takes, and the
// reader's exact complaints for what it refuses.

#include <gtest/gtest.h>

#include "cloud/hosted_settings.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/settings/ai_identity.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/voice/voice_settings.hpp"

namespace mirevast::settings {
namespace {

// The reader's complaint, or "" when the value was taken.
template <typename S>
std::string complaint(const base::RecordForm<S>& form, std::string_view json) {
  auto record = base::parse_record(form, Json::parse(json));
  return record ? std::string() : record.error();
}

TEST(RecordJson, TheWriterEmitsEveryMemberInOrderWithFloatsInShortForm) {
  EXPECT_EQ(
      base::record_json(voice::voice_settings_form(), voice::VoiceSettings{}).dump(),
      R"({"enabled":true,"inputDevice":null,"vadSensitivity":0.3,"pushToTalkKey":"Alt+Space"})");
  EXPECT_EQ(base::record_json(voice::tts_settings_form(), voice::TtsSettings{}).dump(),
            R"({"enabled":true,"autoSpeak":true,"volume":1.0,"speed":1.45,"outputDevice":null,)"
            R"("greetOnStartup":false})");
  EXPECT_EQ(base::record_json(voice::wake_word_settings_form(), voice::WakeWordSettings{}).dump(),
            R"({"enabled":false,"inputDevice":null,"acknowledgment":"sound",)"
            R"("followUpTimeoutSecs":6.0,"bargeInMode":"wake_interrupt"})");
  EXPECT_EQ(base::record_json(general_settings_form(), GeneralSettings{}).dump(),
            R"({"startWithWindows":false,"minimizeToTray":true,"language":"de"})");
}

TEST(RecordJson, TheReaderTakesObjectsInAnyOrderAndArraysByPosition) {
  auto voice =
      base::parse_record(voice::voice_settings_form(),
                         Json::parse(R"({"pushToTalkKey":"F9","vadSensitivity":1,"enabled":true,
                                            "extra":[1,2]})"));
  ASSERT_TRUE(voice) << voice.error();
  EXPECT_EQ(*voice, (voice::VoiceSettings{true, std::nullopt, 1.0F, "F9"}));

  auto positional = base::parse_record(voice::voice_settings_form(),
                                       Json::parse(R"([true, "USB", 0.3, "Alt+Space"])"));
  ASSERT_TRUE(positional) << positional.error();
  EXPECT_EQ(*positional, (voice::VoiceSettings{true, "USB", 0.3F, "Alt+Space"}));

  auto tts =
      base::parse_record(voice::tts_settings_form(),
                         Json::parse(R"({"enabled":false,"autoSpeak":true,"volume":-2,"speed":0,
                                          "outputDevice":"","greetOnStartup":true,"voiceId":"x"})"));
  ASSERT_TRUE(tts) << tts.error();
  EXPECT_EQ(*tts, (voice::TtsSettings{false, true, -2.0F, 0.0F, "", true}));
}

TEST(RecordJson, TheReaderRefusesWithTheJsonReadersMessage) {
  struct Case {
    std::string_view json;
    std::string_view complaint;
  };
  const Case voice_cases[] = {
      {R"({"enabled":true,"vadSensitivity":0.3})", "missing field `pushToTalkKey`"},
      {R"({"enabled":"true","vadSensitivity":0.3,"pushToTalkKey":"F9"})",
       R"(invalid type: string "true", expected a boolean)"},
      {R"({"enabled":true,"vadSensitivity":"0.3","pushToTalkKey":"F9"})",
       R"(invalid type: string "0.3", expected f32)"},
      {R"({"enabled":true,"inputDevice":5,"vadSensitivity":0.3,"pushToTalkKey":"F9"})",
       "invalid type: integer `5`, expected a string"},
      {R"([true, null])", "invalid length 2, expected struct VoiceSettings with 4 elements"},
      {R"([true, null, 0.3, "F9", 1])", "invalid length 5, expected fewer elements in array"},
      {R"("settings")", R"(invalid type: string "settings", expected struct VoiceSettings)"},
  };
  for (const Case& c : voice_cases) {
    EXPECT_EQ(complaint(voice::voice_settings_form(), c.json), c.complaint) << c.json;
  }

  const std::string wake = R"({"enabled":true,"followUpTimeoutSecs":6,"bargeInMode":"natural",)";
  EXPECT_EQ(complaint(voice::wake_word_settings_form(), wake + R"("acknowledgment":"sound"})"), "");
  EXPECT_EQ(complaint(voice::wake_word_settings_form(), wake + R"("acknowledgment":"Sound"})"),
            "unknown variant `Sound`, expected one of `none`, `sound`, `voice`, `both`");
  EXPECT_EQ(complaint(voice::wake_word_settings_form(), wake + R"("acknowledgment":1})"),
            "invalid type: integer `1`, expected string or map");

  EXPECT_EQ(complaint(cloud::cloud_settings_form(),
                      R"({"enabled":true,"supabaseUrl":"","supabaseAnonKey":null,
                          "functionsBaseUrl":""})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(complaint(ai_identity_form(),
                      R"({"preferredAddress":"","assistantName":"","userGender":"",
                          "voiceId":"","setupCompleted":true})"),
            "missing field `voiceSetupRequired`");
}

TEST(RecordJson, InvoiceIntegersRefuseFractionsAndStrings) {
  Json invoice =
      base::record_json(invoicing::invoice_settings_form(), invoicing::InvoiceSettings{});
  EXPECT_EQ(invoice["defaultTaxRateBp"], 0);
  EXPECT_EQ(invoice["smallBusiness"], false);
  EXPECT_EQ(invoice.size(), 19U);

  invoice["defaultTaxRateBp"] = 19.5;
  EXPECT_EQ(complaint(invoicing::invoice_settings_form(), invoice.dump()),
            "invalid type: floating point `19.5`, expected i64");
  invoice["defaultTaxRateBp"] = "1900";
  EXPECT_EQ(complaint(invoicing::invoice_settings_form(), invoice.dump()),
            R"(invalid type: string "1900", expected i64)");
  invoice["defaultTaxRateBp"] = 1900;
  invoice.erase("issuerContactEmail");
  EXPECT_EQ(complaint(invoicing::invoice_settings_form(), invoice.dump()),
            "missing field `issuerContactEmail`");
}

}  // namespace
}  // namespace mirevast::settings
