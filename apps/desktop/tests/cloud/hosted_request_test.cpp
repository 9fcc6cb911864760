// Every hosted call goes through the one request builder: a blank connection sends nothing, and
// plain http to another machine is refused before the token leaves, whichever way the call is
// made (a row read, a page, a function, the chat stream).

#include "cloud/hosted_request.hpp"

#include <gtest/gtest.h>

#include "cloud/ai_chat_stream.hpp"
#include "cloud/function_post.hpp"
#include "cloud/paged_read.hpp"

namespace mirevast::cloud {
namespace {

// Nothing resolves this name; the calls must stop before anyone would try.
constexpr std::string_view kRemote = "http://backend.example.invalid";

const CloudSettings kInsecure{true, std::string(kRemote), "anon", std::string(kRemote)};

HostedRequest read_of(std::string path) {
  HostedRequest request;
  request.path = std::move(path);
  request.access_token.emplace("token");
  return request;
}

TEST(HostedRequest, PlainHttpToAnotherMachineIsRefusedBeforeTheTokenGoes) {
  const HostedRequest read = read_of("/rest/v1/payouts?select=*");
  for (const auto& answer : {send_hosted(kInsecure, read), send_hosted_to(kRemote, "anon", read)}) {
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, CloudError::Kind::insecure_address);
    EXPECT_EQ(describe(answer.error()), "Die Adresse des Dienstes ist nicht verschlüsselt.");
  }

  const auto page = fetch_postgrest_page(kRemote, "anon", "token", "/rest/v1/leads", 0, 25);
  ASSERT_FALSE(page.has_value());
  EXPECT_EQ(page.error().kind, CloudError::Kind::insecure_address);

  const auto posted = post_to_function(kInsecure, "token", "/send-email", "{}");
  ASSERT_FALSE(posted.has_value());
  EXPECT_EQ(posted.error().kind, FunctionPostFailure::Kind::unsafe_address);

  const HostedChatRequest chat{
      .settings = kInsecure, .access_token = "token", .model = "m", .messages = Json::array()};
  const auto streamed = stream_hosted_chat(chat, [](const HostedChatEvent&) { return true; });
  ASSERT_FALSE(streamed.has_value());
  EXPECT_EQ(streamed.error().kind, CloudChatError::Kind::insecure_address);
}

TEST(HostedRequest, ABlankConnectionSendsNothing) {
  const HostedRequest read = read_of("/rest/v1/payouts");
  for (const auto& [address, key] : {std::pair{" ", "anon"}, std::pair{"https://x", "\t"}}) {
    const auto answer = send_hosted_to(address, key, read);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, CloudError::Kind::not_configured);
  }
}

}  // namespace
}  // namespace mirevast::cloud
