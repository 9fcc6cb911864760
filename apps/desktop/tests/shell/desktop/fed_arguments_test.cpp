// A call's arguments sent in pieces ahead of the command: they read as the same text sent
// whole, a file's numbers land in its byte buffer, and calls the page never finished give way.

#include "shell/desktop/fed_arguments.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::shell {
namespace {

using State = commands::ByteArgument::State;

TEST(FedArguments, PiecesOfTwoCallsReadAsTheirOwnWholeTexts) {
  FedArguments fed;
  ASSERT_TRUE(fed.feed("call-1", R"({"fileName":"a.pdf","bytes":[1,)"));
  ASSERT_TRUE(fed.feed("call-2", R"({"limit":)"));
  ASSERT_TRUE(fed.feed("call-1", "2,255]}"));
  ASSERT_TRUE(fed.feed("call-2", "3}"));

  const auto first = fed.finish("call-1");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->args, Json::parse(R"({"fileName":"a.pdf","bytes":0})"));
  ASSERT_TRUE(first->bytes);
  EXPECT_EQ(first->bytes->state, State::read);
  EXPECT_EQ(first->bytes->bytes, std::string("\x01\x02\xff", 3));

  const auto second = fed.finish("call-2");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->args, Json::parse(R"({"limit":3})"));
  EXPECT_FALSE(second->bytes);
}

TEST(FedArguments, AFinishedOrForgottenCallIsGoneAndABadIdIsRefused) {
  FedArguments fed;
  ASSERT_TRUE(fed.feed("done", "{}"));
  ASSERT_TRUE(fed.finish("done"));
  EXPECT_FALSE(fed.finish("done"));
  EXPECT_FALSE(fed.finish("never-fed"));

  for (std::size_t call = 0; call <= kMaxFedCalls; ++call) {
    ASSERT_TRUE(fed.feed("call-" + std::to_string(call), "{}"));
  }
  EXPECT_FALSE(fed.finish("call-0"));  // the oldest gave way
  EXPECT_TRUE(fed.finish("call-1"));

  EXPECT_FALSE(fed.feed("", "{}"));
  EXPECT_FALSE(fed.feed(std::string(kMaxFedCallId + 1, 'x'), "{}"));
}

TEST(FedArguments, AFileAboveTheLimitIsRefusedWhenTheCallFinishes) {
  FedArguments fed;
  ASSERT_TRUE(fed.feed("big", R"({"bytes":[0)"));
  std::string piece;
  for (int at = 0; at < 512 * 1024; ++at) {
    piece += ",1";
  }
  for (std::size_t fed_bytes = 1; fed_bytes <= commands::kMaxByteArgument;
       fed_bytes += 512 * 1024) {
    ASSERT_TRUE(fed.feed("big", piece));
  }
  ASSERT_TRUE(fed.feed("big", "]}"));
  const auto args = fed.finish("big");
  ASSERT_TRUE(args) << args.error();
  ASSERT_TRUE(args->bytes);
  EXPECT_EQ(args->bytes->state, State::too_large);
}

}  // namespace
}  // namespace mirevast::shell
