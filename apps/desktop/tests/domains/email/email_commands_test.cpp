// The test e-mail through the hosted e-mail function, with the loopback backend and the real
// keyring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hosted_functions_profile.hpp"

namespace mirevast::email {
namespace {

using testing::message_of;

constexpr std::string_view kSendEmail = "/functions/v1/send-email";

// Adds nothing to the shared fixture; sign_in(), the command table, the backend and the scripted
// functions are inherited. GoogleTest builds a new fixture object for each test.
class EmailCommandsTest : public testing::HostedFunctionsTest {};

TEST_F(EmailCommandsTest, TheHostedFunctionGetsTheTwoAddresses) {
  // The token is kept because the Authorization header is compared with it further down.
  const std::string token = sign_in();
  EXPECT_EQ(commands.call("send_test_email", {{"to", "c@d.de"}, {"from", "a@b.de"}}),
            Json(nullptr));
  const auto sent = requests_to(kSendEmail);
  ASSERT_EQ(sent.size(), 1u);
  // The call names "to" first, yet the body begins with "from": the comparison is on exact text,
  // so key order and spacing count as well as the two values.
  EXPECT_EQ(sent[0].body, R"({"from":"a@b.de","to":"c@d.de"})");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
}

// A null answer means sent, a message object means failed. The other 2xx codes are refused too,
// and a 200 still fails when its body says "ok":false. The text after the colon is the body's
// "error" if there is one, otherwise the raw body, as with {"ok":false}. The 401 row drops the
// body's text and asks for a new sign-in.
TEST_F(EmailCommandsTest, OnlyA200ThatReportsNoFailureCountsAsSent) {
  sign_in();
  const std::tuple<int, const char*, Json> cases[] = {
      {204, "", message_of("Unerwartete Antwort vom Cloud-Dienst: ")},
      {201, R"({"error":"later"})", message_of("Unerwartete Antwort vom Cloud-Dienst: later")},
      {403, "nicht erlaubt", message_of("Zugriff verweigert: nicht erlaubt")},
      {401, R"({"error":"x"})", message_of("Bitte melde dich erneut an.")},
      {503, R"({"ok":false,"error":"smtp down"})", message_of("Cloud nicht erreichbar: smtp down")},
      {200, R"({"ok":false,"error":"sender not verified"})",
       message_of("Unerwartete Antwort vom Cloud-Dienst: sender not verified")},
      {200, R"({"ok":false})", message_of(R"(Unerwartete Antwort vom Cloud-Dienst: {"ok":false})")},
      {200, "sent", Json(nullptr)},
      {200, R"({"ok":true})", Json(nullptr)},
  };
  for (const auto& [status, body, answer] : cases) {
    // One sign-in serves all rows. The 503 row after the 401 expects its own message, so a 401
    // must leave the session usable.
    functions->script("send-email", status, body);
    EXPECT_EQ(commands.call("send_test_email", {{"from", "a@b.de"}, {"to", "c@d.de"}}), answer)
        << status << " " << body;
  }
}

TEST_F(EmailCommandsTest, RefusedBeforeAnyRequest) {
  // Has to run before sign_in(): with valid addresses, the missing session is the sole reason for
  // this refusal.
  EXPECT_EQ(commands.call("send_test_email", {{"from", "a@b.de"}, {"to", "c@d.de"}}),
            message_of("Bitte melde dich an, um Mirevast zu nutzen."));
  sign_in();
  const Json refused = message_of(
      "Absender und Empfänger müssen je genau eine E-Mail-Adresse mit höchstens 254 Zeichen "
      "sein.");
  // 250 letters plus the five characters of "@b.de" make 255, one over the limit of 254.
  const std::string long_local(250, 'a');
  // Line breaks and control characters come first, among them U+0085 and U+2028 as UTF-8 bytes,
  // then several addresses in one field, empty or incomplete ones, and too long ones. The U+2028
  // literal is split because "B" and "c" are hex digits and would be read as part of the \xa8
  // escape.
  const std::vector<std::string> refused_addresses = {"a@b.de\r\nBcc: x@y.de",
                                                      "a@b.de\n",
                                                      "a\tb@c.de",
                                                      "a\x7f@b.de",
                                                      "a\xc2\x85@b.de",
                                                      "a@b.de\xe2\x80\xa8"
                                                      "Bcc: x@y.de",
                                                      "a@b.de, x@y.de",
                                                      "a@b.de;x@y.de",
                                                      "a@b@c.de",
                                                      "",
                                                      "   ",
                                                      "kein-at.de",
                                                      "@b.de",
                                                      "a@",
                                                      "Name <a@b.de> <x@y.de>",
                                                      long_local + "@b.de",
                                                      std::string(1024 * 1024, 'a') + "@b.de"};
  // Each bad address is tried in both fields, so neither can go unchecked. Failure output is cut
  // to 40 characters because one entry is a megabyte long.
  for (const std::string& address : refused_addresses) {
    EXPECT_EQ(commands.call("send_test_email", {{"from", "a@b.de"}, {"to", address}}), refused)
        << address.substr(0, 40);
    EXPECT_EQ(commands.call("send_test_email", {{"from", address}, {"to", "c@d.de"}}), refused)
        << address.substr(0, 40);
  }
  // Covers the signed-out call as well, and must stay ahead of the next call, which is accepted
  // and does send.
  EXPECT_TRUE(requests_to(kSendEmail).empty());
  // A display name is allowed as long as a single address follows in angle brackets.
  EXPECT_EQ(commands.call("send_test_email", {{"from", "Mirevast <a@b.de>"}, {"to", "c@d.de"}}),
            Json(nullptr));
}

}  // namespace
}  // namespace mirevast::email
