// The hosted AI chat's records: how a whole body is judged by its status (the service's own words
// on an unexpected answer kept for the log), the usage of a "done" event and of a body, the
// events a line gives, and the request body.

#include "cloud/ai_chat.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cloud/ai_chat_stream.hpp"
#include "cloud/cloud_error.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::cloud {
namespace {

using ChatErrorKind = CloudChatError::Kind;

std::string chat_failure_text(std::uint16_t status, std::string_view body) {
  const auto parsed = parse_chat_response(status, body);
  return parsed ? "ok: " + parsed->reply : describe_chat_error(parsed.error());
}

// The service's reason is the log's: the user reads our own words.
TEST(AiChatResponse, EachStatusGivesItsTextAndNoOtherStatusCountsAsAnAnswer) {
  const std::string kForbidden =
      "Zugriff verweigert: Der Cloud-Chat steht diesem Konto nicht zur Verfügung.";
  const std::string reply = R"({"reply":"Hallo","usage":{"usagePercent":12}})";
  const struct {
    std::uint16_t status;
    std::string body;
    std::string text;
  } cases[] = {
      {200, reply, "ok: Hallo"},
      {200, R"({"reply":"Hallo"})", "Unerwartete Antwort vom Cloud-Dienst."},
      {201, reply, "Unerwartete Antwort vom Cloud-Dienst."},
      {418, R"({"error":"I'm a teapot"})", "Unerwartete Antwort vom Cloud-Dienst."},
      {401, "kein JSON", "Bitte melde dich erneut an."},
      {402, R"({"error":"quota","usage":{}})",
       "Dein API-Kontingent für diesen Zeitraum ist aufgebraucht."},
      {402, R"({"error":"quota"})", "Unerwartete Antwort vom Cloud-Dienst."},
      {403, R"({"error":"nope"})", kForbidden},
      {403, "nope", kForbidden},
      {503, R"({"error":"überlastet"})", std::string(kCloudUnreachableText)},
      {502, "Bad Gateway", std::string(kCloudUnreachableText)},
      {500, "{}", std::string(kCloudUnreachableText)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat_failure_text(c.status, c.body), c.text) << c.status << " " << c.body;
  }
  const auto quota = parse_chat_response(402, R"({"error":"q","usage":{"usagePercent":100}})");
  ASSERT_FALSE(quota);
  EXPECT_EQ(quota.error().kind, ChatErrorKind::quota_exceeded);
  EXPECT_EQ(quota.error().usage, (CloudUsageStatus{100, 0, std::nullopt, std::nullopt, "ok"}));
}

std::string read_log(const std::filesystem::path& dir) {
  std::ifstream in(dir / logging::log_file_name(std::chrono::system_clock::now()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real log may be installed once per process, so the run that logs has a child of its own.
bool service_words_logged(const testing::TempProfile& profile) {
  std::filesystem::create_directories(profile.log_dir());
  std::string shown;
  {
    auto guard = logging::init_logging(profile.log_dir());
    shown = chat_failure_text(418, R"({"error":"I'm a teapot"})");
  }
  const std::string log = read_log(profile.log_dir());
  std::fprintf(stderr, "%s", log.c_str());
  return shown == kCloudUnexpectedText && log.find("HTTP 418") != std::string::npos &&
         log.find("teapot") != std::string::npos;
}

// What the service said in place of an answer is the log's, not the user's.
TEST(AiChatResponseDeathTest, TheServicesWordsGoToTheLog) {
  const testing::TempProfile profile;
  EXPECT_EXIT(std::exit(service_words_logged(profile) ? 0 : 1), ::testing::ExitedWithCode(0),
              "teapot");
}

TEST(AiChatUsage, AnEventsUsageNeedsItsThreeMembersWhileABodysDefaultsThem) {
  EXPECT_EQ(usage_from_value(Json::parse(
                R"({"usagePercent":40,"remainingPercent":60.5,"status":"ok","periodEnd":null})")),
            (CloudUsageStatus{40, 60.5, std::nullopt, std::nullopt, "ok"}));
  EXPECT_FALSE(usage_from_value(Json::parse(R"({"usagePercent":40,"remainingPercent":60})")));
  EXPECT_FALSE(usage_from_value(
      Json::parse(R"({"usagePercent":"40","remainingPercent":60,"status":"ok"})")));
  EXPECT_FALSE(usage_from_value(Json::array()));
  EXPECT_EQ(usage_from_wire({.usage_percent = 7}),
            (CloudUsageStatus{7, 0, std::nullopt, std::nullopt, "ok"}));
}

TEST(AiChatEvents, ALineGivesItsEventOrNothing) {
  using namespace hosted_event;
  const auto delta = parse_hosted_chat_event(R"({"type":"delta","text":" Hallo "})");
  ASSERT_TRUE(delta);
  EXPECT_EQ(std::get<Delta>(*delta).text, " Hallo ");
  const auto call =
      parse_hosted_chat_event(R"({"type":"tool_use","id":"t1","name":"invoice_list"})");
  ASSERT_TRUE(call);
  EXPECT_EQ(std::get<ToolUse>(*call).input, Json::object());
  const auto done =
      parse_hosted_chat_event(R"({"type":"done","complete":"false","stopReason":"end"})");
  ASSERT_TRUE(done);
  EXPECT_TRUE(std::get<Done>(*done).complete);
  EXPECT_EQ(std::get<Done>(*done).stop_reason, "end");
  const auto cut = parse_hosted_chat_event(
      R"({"type":"done","complete":false,"usage":{"usagePercent":1,"remainingPercent":99}})");
  ASSERT_TRUE(cut);
  EXPECT_FALSE(std::get<Done>(*cut).complete);
  EXPECT_FALSE(std::get<Done>(*cut).usage);
  const auto error = parse_hosted_chat_event(R"({"type":"error","error":42})");
  ASSERT_TRUE(error);
  EXPECT_EQ(std::get<Error>(*error).message, "Die Antwort wurde unterbrochen.");
  for (const char* nothing :
       {R"({"type":"delta","text":""})", R"({"type":"delta"})", R"({"type":"Delta","text":"x"})",
        R"({"type":"tool_use","id":"t1"})", R"({"text":"x"})", "kein JSON", R"(["delta"])"}) {
    EXPECT_FALSE(parse_hosted_chat_event(nothing)) << nothing;
  }
}

TEST(AiChatEvents, NdjsonIsNamedAnywhereInTheContentType) {
  EXPECT_TRUE(is_ndjson_content_type("Application/X-NDJSON; charset=utf-8"));
  EXPECT_TRUE(is_ndjson_content_type("application/ndjson"));
  EXPECT_FALSE(is_ndjson_content_type("application/json"));
  EXPECT_FALSE(is_ndjson_content_type(std::nullopt));
}

TEST(AiChatRequest, ToolsAndTheRunIdGoAlongOnlyWhenThereAreAny) {
  const Json messages = Json::array({{{"role", "user"}, {"content", "Hi"}}});
  EXPECT_EQ(hosted_chat_request_body(kHostedChatModel, messages, Json::array(), std::nullopt),
            (Json{{"model", "claude-sonnet-4-5"}, {"messages", messages}, {"stream", true}}));
  const Json agent = hosted_chat_request_body(kHostedChatModel, messages,
                                              Json::array({{{"name", "invoice_list"}}}), "run-1-0");
  EXPECT_EQ(agent["tools"].size(), 1u);
  EXPECT_EQ(agent["runId"], "run-1-0");
}

}  // namespace
}  // namespace mirevast::cloud
