// The test e-mail sent directly through the e-mail service, against its loopback stand-in.

#include "domains/email/resend_email.hpp"

#include <gtest/gtest.h>

#include "domains/settings/credentials.hpp"
#include "support/fake_email_service.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::email {
namespace {

// Runs send_direct_test_email() against a loopback service built with the same key text that
// store_key() saves. The secret store starts empty, so a test decides when a key exists.
class ResendEmailTest : public ::testing::Test {
 protected:
  std::expected<void, EmailError> send() {
    return send_direct_test_email(store, service.base_url(), {"a@b.de", "c@d.de"});
  }

  // A failed ASSERT here leaves just this helper; the calling test carries on.
  void store_key() {
    ASSERT_TRUE(settings::store_provider_api_key(store, "resend", platform::SecretText("re_key")));
  }

  platform::MemorySecretStore store;
  testing::FakeEmailService service{"re_key"};
};

TEST_F(ResendEmailTest, TheMessageGoesOutUnderTheStoredKey) {
  // Without a key the call ends with an error before any request goes out, which is why this step
  // precedes store_key().
  EXPECT_EQ(describe(send().error()), "Kein Resend-API-Schlüssel hinterlegt.");
  EXPECT_TRUE(service.requests().empty());
  store_key();
  ASSERT_TRUE(send());
  const auto sent = service.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].authorization, "Bearer re_key");
  EXPECT_EQ(sent[0].body,
            R"({"from":"a@b.de","to":["c@d.de"],"subject":"Mirevast — Test-E-Mail","text":)"
            R"("Diese E-Mail bestätigt, dass Resend korrekt mit Mirevast verbunden ist."})");
}

TEST_F(ResendEmailTest, TheServicesAnswersRead) {
  store_key();
  // An empty optional stands for success, which the 202 with a string id gets. In the failures the
  // JSON "message" follows the colon, or the raw body when it is no JSON, as with "boom". A code
  // without a known reason phrase, such as 599, gets a placeholder.
  const std::tuple<int, const char*, std::optional<std::string>> cases[] = {
      {422, R"({"message":"bad from"})",
       "Resend antwortete mit 422 Unprocessable Entity: bad from"},
      {422, "", "Resend antwortete mit 422 Unprocessable Entity: "},
      {599, "boom", "Resend antwortete mit 599 <unknown status code>: boom"},
      {202, R"({"id":"x"})", std::nullopt},
  };
  for (const auto& [status, body, text] : cases) {
    service.answer_with(status, body);
    const auto answer = send();
    EXPECT_EQ(answer ? std::nullopt : std::optional(describe(answer.error())), text) << body;
  }
  // A 200 is not enough: the id must be present and a string, and the whole body must parse, so
  // the stray "x" after a complete object fails too.
  for (const char* body : {R"({"id":5})", "{}", R"({"id":"x"} x)"}) {
    service.answer_with(200, body);
    const auto answer = send();
    ASSERT_FALSE(answer) << body;
    EXPECT_EQ(answer.error().kind, EmailError::Kind::service);
  }
}

TEST_F(ResendEmailTest, TheKeyNeverTravelsInTheClearToAnotherMachine) {
  // With the key stored, a missing key cannot be what ends the call. The top-level domain .test is
  // reserved and belongs to no real host.
  store_key();
  const auto answer =
      send_direct_test_email(store, "http://mail.example.test", {"a@b.de", "c@d.de"});
  ASSERT_FALSE(answer);
  EXPECT_EQ(describe(answer.error()), "Die Adresse des E-Mail-Dienstes ist nicht verschlüsselt.");
}

}  // namespace
}  // namespace mirevast::email
