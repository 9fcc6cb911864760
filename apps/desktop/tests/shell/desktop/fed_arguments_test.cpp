// A call's arguments sent in pieces ahead of the command: they read as the same text sent
// whole, a file's numbers land in its staged file, and calls the page never finished give way,
// their files with them.

#include "shell/desktop/fed_arguments.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shell {
namespace {

namespace fs = std::filesystem;
using State = commands::ByteArgument::State;

class FedArgumentsTest : public ::testing::Test {
 protected:
  FedArgumentsTest() { fs::create_directories(profile.data_dir()); }

  std::expected<void, std::string> feed(std::string_view call, std::string_view piece) {
    return fed.feed(call, piece, profile.data_dir());
  }
  std::size_t staged() const {
    const fs::path uploads = profile.data_dir() / "uploads";
    return fs::exists(uploads) ? static_cast<std::size_t>(std::distance(
                                     fs::directory_iterator(uploads), fs::directory_iterator()))
                               : 0;
  }

  testing::TempProfile profile;
  FedArguments fed;
};

TEST_F(FedArgumentsTest, PiecesOfTwoCallsReadAsTheirOwnWholeTexts) {
  ASSERT_TRUE(feed("call-1", R"({"fileName":"a.pdf","bytes":[1,)"));
  ASSERT_TRUE(feed("call-2", R"({"limit":)"));
  ASSERT_TRUE(feed("call-1", "2,255]}"));
  ASSERT_TRUE(feed("call-2", "3}"));

  const auto first = fed.finish("call-1");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->args, Json::parse(R"({"fileName":"a.pdf","bytes":0})"));
  ASSERT_TRUE(first->bytes);
  EXPECT_EQ(first->bytes->state, State::read);
  EXPECT_EQ(testing::file_bytes(first->bytes->file->file()), std::string("\x01\x02\xff", 3));

  const auto second = fed.finish("call-2");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->args, Json::parse(R"({"limit":3})"));
  EXPECT_FALSE(second->bytes);
}

TEST_F(FedArgumentsTest, AFinishedOrForgottenCallIsGoneAndABadIdIsRefused) {
  ASSERT_TRUE(feed("done", "{}"));
  ASSERT_TRUE(fed.finish("done"));
  EXPECT_FALSE(fed.finish("done"));
  EXPECT_FALSE(fed.finish("never-fed"));

  for (std::size_t call = 0; call <= kMaxFedCalls; ++call) {
    ASSERT_TRUE(feed("call-" + std::to_string(call), R"({"bytes":[1,2)"));
  }
  EXPECT_EQ(staged(), kMaxFedCalls);  // the oldest gave way, and its file with it
  EXPECT_FALSE(fed.finish("call-0"));
  EXPECT_FALSE(fed.finish("call-1"));  // cut short: refused, and its file gone
  EXPECT_EQ(staged(), kMaxFedCalls - 1);

  EXPECT_FALSE(feed("", "{}"));
  EXPECT_FALSE(feed(std::string(kMaxFedCallId + 1, 'x'), "{}"));
}

TEST_F(FedArgumentsTest, AFileAboveTheLimitIsRefusedWhenTheCallFinishes) {
  ASSERT_TRUE(feed("big", R"({"bytes":[0)"));
  std::string piece;
  for (int at = 0; at < 512 * 1024; ++at) {
    piece += ",1";
  }
  for (std::size_t fed_bytes = 1; fed_bytes <= commands::kMaxByteArgument;
       fed_bytes += 512 * 1024) {
    ASSERT_TRUE(feed("big", piece));
  }
  ASSERT_TRUE(feed("big", "]}"));
  EXPECT_EQ(staged(), 0u);  // dropped the moment it passed the limit
  const auto args = fed.finish("big");
  ASSERT_TRUE(args) << args.error();
  ASSERT_TRUE(args->bytes);
  EXPECT_EQ(args->bytes->state, State::too_large);
}

}  // namespace
}  // namespace mirevast::shell
