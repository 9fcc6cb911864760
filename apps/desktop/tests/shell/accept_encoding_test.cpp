// Which Accept-Encoding values let the front end's files go out as their stored Brotli.

#include "shell/accept_encoding.hpp"

#include <gtest/gtest.h>

namespace mirevast::shell {
namespace {

TEST(AcceptEncoding, TakesBrotliOnlyWhereTheHeaderAcceptsIt) {
  struct Case {
    const char* header;
    bool brotli;
  };
  const Case cases[] = {
      {"gzip, deflate, br, zstd", true},
      {"br", true},
      {"BR;q=0.5", true},
      {"gzip;q=1.0, br ; q=0.001", true},
      {"*", true},
      {"gzip, *;q=0.1", true},
      {"", false},
      {"gzip, deflate", false},
      {"br;q=0", false},
      {"br;q=0.000, gzip", false},
      {"*, br;q=0", false},
      {"*;q=0", false},
      {"brotli, xbr", false},
      {",,, br", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(accepts_brotli(c.header), c.brotli) << '"' << c.header << '"';
  }
}

}  // namespace
}  // namespace mirevast::shell
