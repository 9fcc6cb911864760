// The header renaming under the stand-in's server: only header blocks are touched, bodies are
// passed over by their length, and the bytes may arrive in any pieces.

#include "support/hosted/request_header_renamer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::testing::hosted {
namespace {

// The renamed stream, fed in pieces of `piece` bytes.
std::string renamed(const std::string& stream, std::size_t piece) {
  RequestHeaderRenamer renamer("Range", "X-Row-Range");
  std::string out;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    out += renamer.pass(std::string_view(stream).substr(at, piece));
  }
  return out;
}

TEST(RequestHeaderRenamer, RenamesTheHeaderInEveryRequestAndNothingElse) {
  struct Case {
    std::string stream;
    std::string expected;
  };
  const std::string body = "{\"a\":\"\r\nRange: 1-2\r\n\r\n\"}";
  for (const auto& [stream, expected] : std::vector<Case>{
           {"GET /x HTTP/1.1\r\nRange: 0-24\r\nRange-Unit: items\r\n\r\n",
            "GET /x HTTP/1.1\r\nX-Row-Range: 0-24\r\nRange-Unit: items\r\n\r\n"},
           {"GET /x HTTP/1.1\nrange:0-0\n\n", "GET /x HTTP/1.1\nX-Row-Range:0-0\n\n"},
           {"POST /x HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                body + "GET /y HTTP/1.1\r\nRANGE: 5-9\r\n\r\n",
            "POST /x HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                body + "GET /y HTTP/1.1\r\nX-Row-Range: 5-9\r\n\r\n"},
           {"POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nRange\r\n0\r\n\r\n"
            "GET /y HTTP/1.1\r\nRange: 1-1\r\n\r\n",
            "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nRange\r\n0\r\n\r\n"
            "GET /y HTTP/1.1\r\nRange: 1-1\r\n\r\n"},
           {"GET /Range:x HTTP/1.1\r\nX-Range: 1\r\n\r\n",
            "GET /Range:x HTTP/1.1\r\nX-Range: 1\r\n\r\n"},
       }) {
    for (const std::size_t piece : {1u, 3u, 7u, 4096u}) {
      EXPECT_EQ(renamed(stream, piece), expected) << stream << " in pieces of " << piece;
    }
  }
}

TEST(RequestHeaderRenamer, HoldsBackOnlyAnUnfinishedHeaderLine) {
  RequestHeaderRenamer renamer("Range", "X-Row-Range");
  EXPECT_EQ(renamer.pass("GET / HTTP/1.1\r\nRan"), "GET / HTTP/1.1\r\n");
  EXPECT_EQ(renamer.pass("ge: 0-1\r\nContent-Length: 2\r\n\r\n{"),
            "X-Row-Range: 0-1\r\nContent-Length: 2\r\n\r\n{");
  EXPECT_EQ(renamer.pass("}"), "}");  // the end of a body goes on at once
}

}  // namespace
}  // namespace mirevast::testing::hosted
