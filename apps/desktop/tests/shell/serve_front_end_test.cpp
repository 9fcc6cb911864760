// `mirevast --serve` hands out its embedded front end to our own origin only.

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include "support/serve_process.hpp"

namespace mirevast::testing {
namespace {

class ServeFrontEndTest : public ::testing::Test {
 protected:
  // Sends no token, so these pages must be served without one. A client per request means no
  // connection or setting carries over. The result is empty when no answer came, so tests assert
  // it before reading it.
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client client = loopback_client(server.port());
    return client.Get(path.c_str(), headers);
  }

  // Must stay declared before the server, which is constructed from it and has to be destroyed
  // first.
  TempProfile profile;
  ServeProcess server{profile};
};

TEST_F(ServeFrontEndTest, EveryUnknownPathIsTheEntryDocumentWithItsPolicy) {
  auto entry = get("/");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->status, 200);
  EXPECT_EQ(entry->get_header_value("Content-Type"), "text/html; charset=utf-8");
  std::string policy = entry->get_header_value("Content-Security-Policy");
  // With position 0, rfind matches only at the start, so this is a prefix check that leaves the
  // hash itself open.
  EXPECT_EQ(policy.rfind("default-src 'self'; script-src 'self' 'sha256-", 0), 0u) << policy;
  EXPECT_NE(policy.find("; frame-ancestors 'none'; form-action 'none'"), std::string::npos);
  for (const char* path : {"/nope", "/INDEX.HTML", "/assets/missing.js"}) {
    auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->body, entry->body) << path;
    EXPECT_EQ(res->get_header_value("Content-Security-Policy"), policy) << path;
  }
}

TEST_F(ServeFrontEndTest, ServesTheMainScriptAsJavaScript) {
  auto entry = get("/index.html");
  ASSERT_TRUE(entry);
  // The name's ending is read from the entry document: src="/assets/index-ab.js" would yield
  // /assets/index-ab.js, cut at the closing quote.
  auto at = entry->body.find("/assets/index-");
  ASSERT_NE(at, std::string::npos);
  std::string script = entry->body.substr(at, entry->body.find('"', at) - at);
  auto res = get(script);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_FALSE(res->has_header("Content-Security-Policy"));
  EXPECT_GT(res->body.size(), 1000u);
}

std::string brotli_decoded(const std::string& stream) {
  // Room for 16 MiB decoded. The decoder takes size as the capacity and sets it to the length
  // written; a broken or larger stream yields an empty string, which fails the comparison with a
  // non-empty page.
  std::string out(16 * 1024 * 1024, '\0');
  std::size_t size = out.size();
  const bool decoded =
      BrotliDecoderDecompress(stream.size(), reinterpret_cast<const std::uint8_t*>(stream.data()),
                              &size, reinterpret_cast<std::uint8_t*>(out.data())) ==
      BROTLI_DECODER_RESULT_SUCCESS;
  out.resize(decoded ? size : 0);
  return out;
}

TEST_F(ServeFrontEndTest, SendsTheStoredBrotliToClientsThatTakeIt) {
  httplib::Client client = loopback_client(server.port());
  // Otherwise the client would unpack the body itself, and neither the size comparison nor the
  // decoder below would see the Brotli bytes.
  client.set_decompress(false);
  for (const char* path : {"/index.html", "/nope"}) {
    // Offering gzip alone must yield the plain body, the reference for the Brotli answer.
    auto plain = client.Get(path, {{"Accept-Encoding", "gzip"}});
    auto brotli = client.Get(path, {{"Accept-Encoding", "gzip, br"}});
    ASSERT_TRUE(plain && brotli) << path;
    EXPECT_FALSE(plain->has_header("Content-Encoding")) << path;
    EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "br") << path;
    EXPECT_EQ(brotli->get_header_value("Vary"), "Accept-Encoding") << path;
    EXPECT_EQ(brotli->get_header_value("Content-Security-Policy"),
              plain->get_header_value("Content-Security-Policy"))
        << path;
    EXPECT_LT(brotli->body.size(), plain->body.size()) << path;
    EXPECT_EQ(brotli_decoded(brotli->body), plain->body) << path;
  }
}

TEST_F(ServeFrontEndTest, RefusesForeignHostsAndOrigins) {
  std::string port = std::to_string(server.port());
  // Each entry changes one header. Even localhost with the right port is refused, because the name
  // differs from 127.0.0.1.
  const httplib::Headers refused[] = {
      {{"Host", "evil.example"}},
      {{"Host", "localhost:" + port}},
      {{"Origin", "http://evil.example"}},
  };
  for (const auto& headers : refused) {
    auto res = get("/", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_TRUE(res->body.empty());
  }
}

}  // namespace
}  // namespace mirevast::testing
