// `mirevast --serve` hands out its embedded front end to our own origin only.

#include <gtest/gtest.h>

#include <httplib.h>

#include "support/serve_process.hpp"

namespace mirevast::testing {
namespace {

class ServeFrontEndTest : public ::testing::Test {
 protected:
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client client = loopback_client(server.port());
    return client.Get(path.c_str(), headers);
  }

  TempProfile profile;
  ServeProcess server{profile};
};

TEST_F(ServeFrontEndTest, EveryUnknownPathIsTheEntryDocumentWithItsPolicy) {
  auto entry = get("/");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->status, 200);
  EXPECT_EQ(entry->get_header_value("Content-Type"), "text/html; charset=utf-8");
  std::string policy = entry->get_header_value("Content-Security-Policy");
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

TEST_F(ServeFrontEndTest, RefusesForeignHostsAndOrigins) {
  std::string port = std::to_string(server.port());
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
