// Arguments read as their text arrives: the top-level "bytes" array goes straight into a
// buffer, everything else is read as it always was, and a text split anywhere reads the same.

#include "shell/argument_stream.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mirevast::shell {
namespace {

using State = commands::ByteArgument::State;

constexpr std::string_view kNotAnObject = "Die Argumente müssen ein JSON-Objekt sein.";

std::expected<ReadArguments, std::string> read_in_pieces(std::string_view text, std::size_t piece,
                                                         std::size_t max_bytes) {
  ArgumentStream stream(max_bytes);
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
  for (const Case& c : cases) {
    for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
      const auto read = read_in_pieces(c.text, piece, c.max_bytes);
      const std::string name = c.text + " in pieces of " + std::to_string(piece);
      if (!read) {
        EXPECT_EQ(read.error(), c.args) << name;
        continue;
      }
      EXPECT_EQ(read->args.dump(), c.args) << name;
      ASSERT_EQ(read->bytes.has_value(), c.state.has_value()) << name;
      if (c.state) {
        EXPECT_EQ(read->bytes->state, *c.state) << name;
        EXPECT_EQ(read->bytes->bytes, c.bytes) << name;
      }
    }
  }
}

}  // namespace
}  // namespace mirevast::shell
