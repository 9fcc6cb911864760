// Arguments read as their text arrives: the top-level "bytes" array goes straight into a staged
// file, everything else is read as it always was, a text split anywhere reads the same, and
// bytes that are refused leave no file behind.

#include "shell/argument_stream.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shell {
namespace {

namespace fs = std::filesystem;
using State = commands::ByteArgument::State;

constexpr std::string_view kNotAnObject = "Die Argumente müssen ein JSON-Objekt sein.";

std::expected<ReadArguments, std::string> read_in_pieces(const fs::path& data_dir,
                                                         std::string_view text, std::size_t piece,
                                                         std::size_t max_bytes) {
  ArgumentStream stream(data_dir, max_bytes);
  for (std::size_t at = 0; at < text.size(); at += piece) {
    stream.feed(text.substr(at, piece));
  }
  return stream.finish();
}

TEST(ArgumentStream, TakesTheTopLevelByteArrayAndLeavesTheRestAsItWas) {
  struct Case {
    std::string text;
    std::string args;  // the rest as JSON, or the refusal
    std::optional<State> state = std::nullopt;
    std::string bytes = {};
    std::size_t max_bytes = commands::kMaxByteArgument;
  };
  const Case cases[] = {
      {R"({"fileName":"a.pdf","bytes":[0, 1,255 ],"x":2})",
       R"({"fileName":"a.pdf","bytes":0,"x":2})", State::read, std::string("\x00\x01\xff", 3)},
      {R"( {"bytes":[]} )", R"({"bytes":0})", State::read, ""},
      {R"({"byt\u0065s":[7]})", R"({"bytes":0})", State::read, "\x07"},
      {R"({"bytes":[1,2]})", R"({"bytes":0})", State::read, "\x01\x02", 2},
      {R"({"bytes":[1,2,3]})", R"({"bytes":0})", State::too_large, "", 2},
      {R"({"bytes":[256]})", R"({"bytes":0})", State::not_bytes},
      {R"({"bytes":[-1]})", R"({"bytes":0})", State::not_bytes},
      {R"({"bytes":[1.5]})", R"({"bytes":0})", State::not_bytes},
      {R"({"bytes":[1e2]})", R"({"bytes":0})", State::not_bytes},
      {R"({"bytes":[1,"]",[2],{"a":"]"}],"x":true})", R"({"bytes":0,"x":true})", State::not_bytes},
      // Only the top level: a nested "bytes", a string and a key inside a string stay text.
      {R"({"x":{"bytes":[1,2]}})", R"({"x":{"bytes":[1,2]}})"},
      {R"({"bytes":"AQI="})", R"({"bytes":"AQI="})"},
      {R"({"note":"\"bytes\":[1]"})", R"({"note":"\"bytes\":[1]"})"},
      {"", "{}"},
      {R"({"bytes":[1],"bytes":[2]})", "„bytes“ ist doppelt angegeben."},
      {R"({"bytes":[1,,2]})", std::string(kNotAnObject)},
      {R"({"bytes":[01]})", std::string(kNotAnObject)},
      {R"({"bytes":[1,2)", std::string(kNotAnObject)},
      {R"({"bytes":[1 2]})", std::string(kNotAnObject)},
      {R"([1,2])", std::string(kNotAnObject)},
  };
  testing::TempProfile profile;
  fs::create_directories(profile.data_dir());
  const fs::path uploads = profile.data_dir() / "uploads";
  for (const Case& c : cases) {
    for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
      const auto read = read_in_pieces(profile.data_dir(), c.text, piece, c.max_bytes);
      const std::string name = c.text + " in pieces of " + std::to_string(piece);
      const bool kept = read && read->bytes && read->bytes->state == State::read;
      // Only a file that was read whole stays; any other is gone the moment it is refused.
      EXPECT_EQ(fs::exists(uploads) && !fs::is_empty(uploads), kept) << name;
      if (!read) {
        EXPECT_EQ(read.error(), c.args) << name;
        continue;
      }
      EXPECT_EQ(read->args.dump(), c.args) << name;
      ASSERT_EQ(read->bytes.has_value(), c.state.has_value()) << name;
      if (c.state) {
        EXPECT_EQ(read->bytes->state, *c.state) << name;
        EXPECT_EQ(kept ? testing::file_bytes(read->bytes->file->file()) : "", c.bytes) << name;
      }
    }
  }
}

TEST(ArgumentStream, BytesWithNowhereToBeStagedAreRefusedAndTheRestIsRead) {
  const auto read = read_call_arguments(R"({"fileName":"a.csv","bytes":[1,2]})", {});
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->args.dump(), R"({"fileName":"a.csv","bytes":0})");
  ASSERT_TRUE(read->bytes);
  EXPECT_EQ(read->bytes->state, State::not_staged);
}

}  // namespace
}  // namespace mirevast::shell
