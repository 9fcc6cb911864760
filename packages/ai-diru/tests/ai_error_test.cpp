/*
 * Checks the two wordings of an AiError and the conversion of chat messages to their wire form.
 * Both wording tests walk a table of errors and expected texts: describe_ai_error repeats the
 * detail carried by network, server and unknown errors, while ai_error_user_text leaves it out.
 * The conversion test needs no server, as it compares the returned values directly.
 */
#include <gtest/gtest.h>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/ai_error_text.hpp"
#include "ai_diru/chat.hpp"

namespace mirevast::ai {
namespace {

TEST(DescribeAiError, GivesEachCaseItsText) {
  // An empty network detail keeps the prefix with its trailing space: "network error: ".
  const std::vector<std::pair<AiError, std::string>> cases{
      {AiError::of(AiErrorKind::NoApiKey), "no API key configured"},
      {AiError::of(AiErrorKind::InvalidApiKey), "the API key was rejected"},
      {AiError::of(AiErrorKind::RateLimited), "rate limited"},
      {AiError::of(AiErrorKind::QuotaExceeded),
       "account has no usable quota (no payment method or no credits)"},
      {AiError::network("timed out"), "network error: timed out"},
      {AiError::network(""), "network error: "},
      {AiError::of(AiErrorKind::LocalUnavailable), "the local AI model is currently unavailable"},
      {AiError::server(503, "busy"), "server error (503): busy"},
      {AiError::unknown("odd"), "unknown error: odd"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(describe_ai_error(error), text);
  }
}

// The details "odd", the host name message and the JSON body must not show up in the result; of a
// server error only the status, here 503, is kept.
TEST(AiErrorUserText, IsGermanAndCarriesNoPeersWords) {
  const std::vector<std::pair<AiError, std::string>> cases{
      {AiError::of(AiErrorKind::LocalUnavailable),
       "Das lokale KI-Modell ist gerade nicht verfügbar."},
      {AiError::network("Couldn't resolve host name"), "Der KI-Anbieter ist nicht erreichbar."},
      {AiError::server(503, R"({"error":"overloaded"})"),
       "Der KI-Anbieter meldet einen Serverfehler (503)."},
      {AiError::unknown("odd"), "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten."},
      {AiError::of(AiErrorKind::InvalidApiKey), "Der API-Schlüssel wurde abgelehnt."},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(ai_error_user_text(error), text);
  }
}

TEST(ToWireMessages, KeepsOrderAndUsesWireNames) {
  EXPECT_TRUE(to_wire_messages({}).empty());
  const auto wire =
      to_wire_messages({{ChatRole::System, "s"}, {ChatRole::User, "u"}, {ChatRole::Assistant, ""}});
  // ASSERT stops the test on a wrong size, so the indexing below stays in range.
  ASSERT_EQ(wire.size(), 3u);
  EXPECT_EQ(wire[0].role, "system");
  EXPECT_EQ(wire[1].role, "user");
  EXPECT_EQ(wire[2].role, "assistant");
  EXPECT_EQ(wire[0].content, "s");
  // An empty message is passed on, not dropped.
  EXPECT_EQ(wire[2].content, "");
}

}  // namespace
}  // namespace mirevast::ai
