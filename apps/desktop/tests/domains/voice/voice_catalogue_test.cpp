// The voice catalogue of the settings: every customer voice's verdict from what the voice
// service says of its slots (or that there is none), the system voice's preview as a WAV file,
// and speech in a customer voice with the signed-in user's credential and the service's refusals.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>

#include "base/base64.hpp"
#include "domains/voice/capture/wav_decode.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_service_client.hpp"
#include "platform/linux/espeak_system_voices.hpp"
#include "support/command_harness.hpp"
#include "support/voice_service_double.hpp"

namespace mirevast::voice {
namespace {

using testing::VoiceServiceDouble;

// The four voices' "state" in the table's order.
std::vector<std::string> states(const Json& voices) {
  std::vector<std::string> out;
  for (const Json& voice : voices) {
    out.push_back(voice["state"]);
  }
  return out;
}

// Without a voice service the four voices are this PC's own: espeak-ng's German voices where
// it is installed, none where it is not; the service is never asked.
TEST(VoiceCatalogue, WithoutAServiceTheVoicesAreThisPcsOwn) {
  testing::CommandHarness commands;
  // A base address of nothing but blanks counts as having no voice service.
  commands.state().service<voice::VoiceService>().service_base = "  ";
  // With the PC's own voices a single fact, whether they are there, decides every verdict field.
  // The gender test works because "female_1" contains "male" but does not start with it.
  const auto entry = [](std::string_view id, bool here) {
    return Json{{"id", id},
                {"gender", id.starts_with("male") ? "male" : "female"},
                {"local", true},
                {"available", here},
                {"auditionable", here},
                {"verified", here},
                {"state", here ? "verified" : "noVoiceMapped"},
                {"detail", here ? "" : "Diese Stimme ist auf diesem Gerät nicht installiert."}};
  };
  const std::vector<std::string_view> ids = {"male_1", "male_2", "female_1", "female_2"};
  // The round without voices has to come first: the second one installs them in the shared
  // harness, and nothing takes them out again.
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "espeak-ng" : "no system voices");
    if (installed) {
      voice::voice_platform(commands.state()).system_voices =
          std::make_shared<platform::EspeakSystemVoices>();
    }
    Json expected = Json::array();
    for (const std::string_view id : ids) {
      expected.push_back(entry(id, installed));
    }
    // Compares the whole array, so the order of the four voices is fixed as well as their fields.
    EXPECT_EQ(commands.call("list_customer_voices"), expected);
  }
}

// Each of the four is a voice of its own, spoken as the preview of its card.
TEST(VoiceCatalogue, PreviewsEachOfThisPcsVoices) {
  testing::CommandHarness commands;
  voice::voice_platform(commands.state()).system_voices =
      std::make_shared<platform::EspeakSystemVoices>();
  // A set keeps only one of several equal strings, so two voices that produced the same audio
  // would leave fewer than four entries.
  std::set<std::string> heard;
  for (const char* id : {"male_1", "male_2", "female_1", "female_2"}) {
    const Json answer = commands.call("preview_local_voice",
                                      {{"text", "Hallo Anna."}, {"speed", 1.45}, {"voiceId", id}});
    ASSERT_TRUE(answer.is_string()) << id << answer;
    heard.insert(answer.get<std::string>());
  }
  EXPECT_EQ(heard.size(), 4u) << "four different voices";
  // An unknown id is refused with the text for a missing voice and is not replaced by another
  // voice.
  EXPECT_EQ(commands.call("preview_local_voice",
                          {{"text", "Hallo"}, {"speed", 1.45}, {"voiceId", "robot_9"}}),
            (Json{{"message",
                   "Die gewählte Stimme ist auf diesem Gerät nicht installiert. Wähle "
                   "unter Einstellungen → KI-Assistent eine andere Stimme."}}));
}

TEST(VoiceCatalogue, GivesEachVoiceTheVerdictOfItsSlot) {
  VoiceServiceDouble service;
  testing::CommandHarness commands;
  commands.state().service<voice::VoiceService>().service_base = service.base_url();
  // How a slot is judged: ready alone is configured, ready with proven true is verified, with
  // proven false refused. Not ready means noVoiceMapped, but noVerdict if the slot is said to be
  // configured, and noCredential if credentialed is false as well. A slot marked local is a
  // mismatch even when ready and proven. A voice the answer leaves out has noVerdict. One entry
  // without a slot name spoils the answer for all four, as do text that is not JSON and status
  // 503, whose body would be acceptable with a 200.
  const struct {
    int status;
    std::string body;
    std::vector<std::string> states;  // male_1, male_2, female_1, female_2
  } cases[] = {
      {200, R"({"slots":[]})", {"noVerdict", "noVerdict", "noVerdict", "noVerdict"}},
      {200, "{}", {"noVerdict", "noVerdict", "noVerdict", "noVerdict"}},
      {200,
       R"({"slots":[{"slot":"male_1","ready":true},{"slot":"male_2","ready":false},)"
       R"({"slot":"female_1","ready":true,"proven":true},)"
       R"({"slot":"female_2","ready":true,"proven":false}]})",
       {"configured", "noVoiceMapped", "verified", "refused"}},
      {200,
       R"({"slots":[{"slot":"male_1","local":true,"ready":true,"proven":true},)"
       R"({"slot":"male_2","ready":false,"configured":true},)"
       R"({"slot":"female_1","ready":false,"configured":true,"credentialed":false}]})",
       {"mismatch", "noVerdict", "noCredential", "noVerdict"}},
      {200,
       R"({"slots":[{"slot":"male_1","ready":true},{"ready":true}]})",
       {"answerUnusable", "answerUnusable", "answerUnusable", "answerUnusable"}},
      {200, "kein JSON", {"answerUnusable", "answerUnusable", "answerUnusable", "answerUnusable"}},
      {503, "{}", {"answerUnusable", "answerUnusable", "answerUnusable", "answerUnusable"}},
  };
  for (const auto& c : cases) {
    // Set before each call, since the catalogue asks the service again every time it is listed.
    service.voices_answer(c.status, c.body);
    EXPECT_EQ(states(commands.call("list_customer_voices")), c.states) << c.body;
  }
  EXPECT_EQ(service.requests().back().path, "/api/voice/voices");

  service.voices_answer(200, R"({"slots":[{"slot":"male_1","ready":true,"proven":true}]})");
  const Json verified = commands.call("list_customer_voices")[0];
  EXPECT_EQ(verified["available"], true);
  EXPECT_EQ(verified["auditionable"], true);
  EXPECT_EQ(verified["verified"], true);

  // No one listens on this port, so the connection fails. That is a verdict of its own, apart from
  // an answer that cannot be used, and index 2 is female_1.
  commands.state().service<voice::VoiceService>().service_base =
      "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  const Json unreachable = commands.call("list_customer_voices")[2];
  EXPECT_EQ(unreachable["state"], "unreachable");
  EXPECT_EQ(unreachable["detail"], "Sprachdienst nicht erreichbar — Hörprobe entscheidet.");
}

TEST(VoiceCatalogue, PreviewsTheSystemVoiceAsAWavFile) {
  testing::CommandHarness commands;
  voice::voice_platform(commands.state()).system_voices =
      std::make_shared<platform::EspeakSystemVoices>();
  const Json answer = commands.call("preview_local_voice", {{"text", "Hallo"}, {"speed", 1.45}});
  ASSERT_TRUE(answer.is_string()) << answer;
  // The answer is the WAV file in base64, so it is unpacked in two steps, and each is checked
  // before its result is used.
  const auto wav = base::base64_decode(answer.get<std::string>());
  ASSERT_TRUE(wav);
  const auto audio =
      decode_wav(std::string_view(reinterpret_cast<const char*>(wav->data()), wav->size()));
  ASSERT_TRUE(audio) << user_text(audio.error());
  EXPECT_GT(audio->samples.size(), 1'000u);
  EXPECT_GT(audio->sample_rate, 0u);

  // Text of nothing but blanks is refused with a message and does not come back as an empty WAV
  // file.
  EXPECT_EQ(commands.call("preview_local_voice", {{"text", "  "}, {"speed", 1.45}}),
            (Json{{"message", "Kein Text zum Vorlesen."}}));
}

// A preview is a greeting at a pace that can be heard, and nobody's once its caller has gone.
TEST(VoiceCatalogue, APreviewIsBoundedAndEndsWithItsCaller) {
  testing::CommandHarness commands;
  voice::voice_platform(commands.state()).system_voices =
      std::make_shared<platform::EspeakSystemVoices>();
  const Json too_long = {{"message", "Der Vorschautext ist zu lang: höchstens 1.000 Zeichen."}};
  const Json too_fast = {{"message", "Die Sprechgeschwindigkeit muss zwischen 0,1 und 10 liegen."}};
  // Each row breaks one bound and keeps the other argument valid, so the refusal can only come
  // from that one. 9.3e18 lies just above the largest 64-bit signed integer and 1e300 far beyond
  // it: the range has to be checked on the floating-point value, before any conversion to an
  // integer.
  const struct {
    Json args;
    Json refusal;
  } refused[] = {
      {{{"text", std::string(1'001, 'a')}, {"speed", 1.0}}, too_long},
      {{{"text", "Hallo"}, {"speed", -1}}, too_fast},
      {{{"text", "Hallo"}, {"speed", 0}}, too_fast},
      {{{"text", "Hallo"}, {"speed", 9.3e18}}, too_fast},
      {{{"text", "Hallo"}, {"speed", 1e300}}, too_fast},
      {{{"text", "Hallo"}, {"speed", 10.5}}, too_fast},
  };
  for (const auto& each : refused) {
    EXPECT_EQ(commands.call("preview_local_voice", each.args), each.refusal) << each.args;
  }
  // The bounds themselves are a preview; 1,000 characters of "ä" are 2,000 bytes.
  EXPECT_TRUE(
      commands.call("preview_local_voice", {{"text", "Hallo"}, {"speed", 0.1}}).is_string());
  // The speed may also arrive as a JSON integer; 10 is the upper bound itself and still allowed.
  EXPECT_TRUE(commands.call("preview_local_voice", {{"text", "Hallo"}, {"speed", 10}}).is_string());
  std::string umlauts;
  for (int i = 0; i < 1'000; ++i) {
    umlauts += "ä";
  }
  // Passes only if the limit counts characters: counted in bytes, this text would be twice the
  // permitted length.
  EXPECT_TRUE(
      commands.call("preview_local_voice", {{"text", umlauts}, {"speed", 1.45}}).is_string());

  // A caller that has gone, as the bridge tells it.
  std::promise<commands::Outcome> answer;
  // Built by hand so that caller_gone can be set. The text has 906 characters, below the limit of
  // 1,000, so the refusal for length cannot hide the cancellation.
  commands::Call call{"preview_local_voice",
                      {{"text", std::string(900, 'a') + " Hallo"}, {"speed", 1.45}},
                      &commands.state(),
                      {}};
  // Already true before the call is dispatched, so the result does not depend on how fast the
  // synthesis runs.
  call.caller_gone = std::make_shared<const std::atomic<bool>>(true);
  // Declared after the promise and so destroyed before it; the callback running on the pool refers
  // to the promise.
  runtime::TaskPool tasks(1, 1);
  commands::dispatch_command(
      commands.registry(), tasks, std::move(call),
      [&](commands::Outcome outcome) { answer.set_value(std::move(outcome)); });
  // Blocks until the callback has delivered the outcome from the pool.
  const commands::Outcome stopped = answer.get_future().get();
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().value, (Json{{"message", "Die Sprachausgabe wurde abgebrochen."}}));
}

// A minimal WAV file whose bit depth the caller chooses; with 16 it decodes to the samples 0.5 and
// -0.5 at 22,050 Hz. The lengths are given explicitly because the literals contain zero bytes, at
// which a plain string constructor would stop. Only the low byte of bits is written, so it must
// stay below 256.
std::string wav_of(std::uint16_t bits) {
  std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\0\0\0\0\x02\0", 34);
  wav += static_cast<char>(bits);
  wav += '\0';
  wav += std::string("data\x04\0\0\0\x00\x40\x00\xc0", 12);
  return wav;
}

TEST(VoiceService, SpeaksWithTheUsersCredentialAndNamesRefusals) {
  VoiceServiceDouble service;
  VoiceServiceAccess access;
  access.base = service.base_url();
  access.access_token.emplace("zugang-123");
  service.speech_answer(200, wav_of(16));
  const auto spoken = synthesize_with_voice_service(access, "Hallo", "female_1");
  ASSERT_TRUE(spoken) << user_text(spoken.error());
  EXPECT_EQ(spoken->samples, (std::vector<float>{0.5F, -0.5F}));
  EXPECT_EQ(spoken->sample_rate, 22'050u);
  // Exactly one request, so the credential and the voice checked below belong to this call.
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].authorization, "Bearer zugang-123");
  EXPECT_EQ(Json::parse(service.requests()[0].body)["voice"], "female_1");

  // A known error code has its own German text, which wins over the service's message, here "x".
  // An unknown code passes the service's message on, and an empty body leaves only the HTTP status
  // to name. The last row succeeds over HTTP and is refused by the WAV decoder because of its 24
  // bits.
  const struct {
    int status;
    std::string body;
    std::string message;
  } refusals[] = {
      {402, R"({"error":"API_MONTHLY_BUDGET_REACHED","message":"x"})",
       "Das API-Budget für diesen Zeitraum ist aufgebraucht."},
      {400, R"({"error":"VOICE_NOT_CONFIGURED"})",
       "Sprachausgabe ist auf dem Server nicht eingerichtet."},
      {500, "", "Sprachausgabe fehlgeschlagen (HTTP 500)."},
      {503, R"({"error":"SOMETHING_ELSE","message":"Wartung bis 12 Uhr"})", "Wartung bis 12 Uhr"},
      {200, wav_of(24), "Nur 16-Bit-PCM wird unterstützt, empfangen: 24 Bit."},
  };
  for (const auto& r : refusals) {
    // The content type is JSON even for the WAV row, which still reaches the decoder: the status
    // decides how the body is read.
    service.speech_answer(r.status, r.body, "application/json");
    const auto refused = synthesize_with_voice_service(access, "Hallo", "male_1");
    ASSERT_FALSE(refused) << r.body;
    EXPECT_EQ(user_text(refused.error()), r.message);
  }

  const auto blank = synthesize_with_voice_service(access, " \n", "male_1");
  EXPECT_EQ(blank.error().kind, VoiceError::Kind::no_text);
  // An empty base address is reported as a missing service, a different kind from one that has an
  // address but cannot be reached.
  access.base = "";
  EXPECT_EQ(synthesize_with_voice_service(access, "Hallo", "male_1").error().kind,
            VoiceError::Kind::service_missing);
  const std::size_t asked = service.requests().size();
  // A plain http address on another host is refused as service_unreachable, and the detail names
  // the missing HTTPS. The access token is still set at this point, so there is a credential to
  // protect.
  access.base = "http://voice.example.com";
  const auto in_clear = synthesize_with_voice_service(access, "Hallo", "male_1");
  ASSERT_FALSE(in_clear) << "no credential travels in the clear";
  EXPECT_EQ(in_clear.error().kind, VoiceError::Kind::service_unreachable);
  EXPECT_EQ(in_clear.error().detail,
            "Die Adresse des Sprachdienstes ist nicht über HTTPS erreichbar.");
  EXPECT_EQ(service.requests().size(), asked);
}

}  // namespace
}  // namespace mirevast::voice
