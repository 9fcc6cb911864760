// The NDJSON and SSE readers must give the same frames whatever the chunk borders are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "net/ndjson_reader.hpp"
#include "net/sse_reader.hpp"

namespace mirevast::net {
namespace {

// Feeds body cut at the given positions and collects what the reader hands out.
template <class Reader, class Collect>
void feed_in_pieces(Reader& reader, const std::string& body, const std::vector<std::size_t>& cuts,
                    Collect collect) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    pieces.push_back(body.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(body.substr(from));
  for (const std::string& piece : pieces) {
    reader.feed(piece);
    while (auto frame = reader.next()) {
      collect(*frame);
    }
  }
  reader.finish();
  while (auto frame = reader.next()) {
    collect(*frame);
  }
}

std::vector<std::string> ndjson_lines(const std::string& body, std::vector<std::size_t> cuts) {
  NdjsonReader reader;
  std::vector<std::string> lines;
  feed_in_pieces(reader, body, cuts, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::vector<std::string> sse_frames(const std::string& body, std::vector<std::size_t> cuts) {
  SseReader reader;
  std::vector<std::string> frames;
  feed_in_pieces(reader, body, cuts, [&](const SseResult& frame) {
    frames.push_back(frame ? "data=" + std::string(*frame) : "error=" + frame.error());
  });
  return frames;
}

TEST(NdjsonReader, GivesTheSameLinesForEveryCutOfTheBody) {
  // CR LF ends, blank lines, a line of blanks, a split umlaut and a last line without LF.
  const std::string body = "{\"a\":\"Grüße\"}\r\n\n   \n\xC2\xA0{\"b\":1}\xE2\x80\x83\n{\"c\":2}";
  const std::vector<std::string> expected{"{\"a\":\"Grüße\"}", "{\"b\":1}", "{\"c\":2}"};
  for (std::size_t cut = 0; cut <= body.size(); ++cut) {
    EXPECT_EQ(ndjson_lines(body, {cut}), expected) << "cut at " << cut;
  }
  EXPECT_EQ(ndjson_lines(body, {3, 7, 8, 9, 20, 21}), expected);
}

TEST(NdjsonReader, ReplacesInvalidBytesOfALine) {
  EXPECT_EQ(ndjson_lines("a\xFFz\xE2\x82\n", {2}), (std::vector<std::string>{"a\uFFFDz\uFFFD"}));
}

TEST(SseReader, GivesTheSameEventsForEveryCutOfTheStream) {
  // A byte order mark, a comment, CR, CR LF and LF ends, a field without colon, two data lines
  // joined, other fields read past, and an unfinished event at the end that is dropped.
  const std::string body =
      "\xEF\xBB\xBF: keep-alive\r\n"
      "event: delta\rdata: {\"t\":\"Grüße\"}\r\n\r\n"
      "id: 7\nretry: 10\ndata\n\n"
      "data:one\ndata:  two\n\n"
      "event: only-a-name\n\n"
      "data: [DONE]\n\n"
      "data: never finished\n";
  const std::vector<std::string> expected{"data={\"t\":\"Grüße\"}", "data=", "data=one\n two",
                                          "data=[DONE]"};
  for (std::size_t cut = 0; cut <= body.size(); ++cut) {
    EXPECT_EQ(sse_frames(body, {cut}), expected) << "cut at " << cut;
  }
}

TEST(SseReader, ReportsALineThatIsNotUtf8AndGoesOn) {
  const auto frames = sse_frames("data: a\xC3\n\ndata: b\n\n", {8});
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].starts_with("error=UTF8 error: ")) << frames[0];
  EXPECT_EQ(frames[1], "data=b");
}

// A peer that never ends a line, or an event, is cut off at the limit however it sends the
// bytes; what came before the long frame is still handed out.
TEST(StreamReaders, AFrameLongerThanTheLimitEndsTheReading) {
  const std::string huge(kStreamLineLimit + 1, 'x');
  const std::string ndjson = "{\"a\":1}\n" + huge + "\n{\"b\":2}\n";
  const std::string sse = "data: a\n\ndata: " + huge + "\n\ndata: b\n\n";
  for (std::size_t piece : {std::size_t{1} << 12, std::size_t{1} << 20, huge.size() * 2}) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = piece; at < ndjson.size(); at += piece) {
      cuts.push_back(at);
    }
    NdjsonReader lines;
    std::vector<std::string> seen;
    feed_in_pieces(lines, ndjson, cuts, [&](std::string_view line) { seen.emplace_back(line); });
    EXPECT_EQ(seen, std::vector<std::string>{"{\"a\":1}"}) << piece;
    EXPECT_TRUE(lines.overflowed());

    SseReader events;
    std::vector<std::string> frames;
    feed_in_pieces(events, sse, cuts, [&](const SseResult& frame) {
      frames.push_back(frame ? std::string(*frame) : frame.error());
    });
    EXPECT_EQ(frames, std::vector<std::string>{"a"}) << piece;
    EXPECT_TRUE(events.overflowed());
  }
  // Short lines whose event never closes: the data they add up to is what is bounded.
  SseReader events;
  std::string one_event;
  for (std::size_t data = 0; data <= kStreamLineLimit; data += 1001) {
    one_event += "data: " + std::string(1000, 'y') + "\n";
  }
  events.feed(one_event);
  EXPECT_FALSE(events.next());
  EXPECT_TRUE(events.overflowed());
}

TEST(Utf8, FloorNeverSplitsACharacter) {
  const std::string text = "aü€";  // 1 + 2 + 3 bytes
  EXPECT_EQ(base::utf8_floor(text, 2), 1u);
  EXPECT_EQ(base::utf8_floor(text, 3), 3u);
  EXPECT_EQ(base::utf8_floor(text, 5), 3u);
  EXPECT_EQ(base::utf8_floor(text, 99), 6u);
}

TEST(Utf8, FindsOverlongSurrogateAndTruncatedSequences) {
  struct Case {
    std::string text;
    std::size_t offset;
    std::size_t length;
  };
  const std::vector<Case> cases{
      {"ok\xC0\xAF", 2, 1},       // overlong lead
      {"\xED\xA0\x80", 0, 1},     // surrogate
      {"x\xF0\x9F\x98", 1, 3},    // cut before its last byte
      {"\xF4\x90\x80\x80", 0, 1}  // above U+10FFFF
  };
  for (const auto& c : cases) {
    const auto fault = base::find_utf8_fault(c.text);
    ASSERT_TRUE(fault.has_value()) << c.text;
    EXPECT_EQ(fault->offset, c.offset);
    EXPECT_EQ(fault->length, c.length);
  }
  EXPECT_FALSE(base::find_utf8_fault("plain ASCII and ü € 😀").has_value());
}

}  // namespace
}  // namespace mirevast::net
