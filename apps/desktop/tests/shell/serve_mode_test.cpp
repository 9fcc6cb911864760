// The serve-mode bridge refuses every request that is not from our own page with this run's
// token, and runs nothing for it.

#include <gtest/gtest.h>

#include <httplib.h>

#include "support/serve_process.hpp"

namespace mirevast::testing {
namespace {

class ServeModeTest : public ::testing::Test {
 protected:
  httplib::Result post(const std::string& path, httplib::Headers headers,
                       const std::string& body = "{}") {
    httplib::Client client("127.0.0.1", server.port());
    return client.Post(path.c_str(), headers, body, "application/json");
  }
  httplib::Headers bearer() const { return {{"Authorization", "Bearer " + server.token()}}; }

  TempProfile profile;
  ServeProcess server{profile};
};

TEST_F(ServeModeTest, AnswersACommandWithTheToken) {
  auto res = post("/ipc/get_runtime_mode", bearer());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "\"production_cloud\"");
}

TEST_F(ServeModeTest, RefusesForeignCallers) {
  std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* what;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"no token", {}, 401},
      {"wrong token", {{"Authorization", "Bearer " + std::string(64, '0')}}, 401},
      {"token without scheme", {{"Authorization", server.token()}}, 401},
      {"foreign origin",
       {{"Authorization", "Bearer " + server.token()}, {"Origin", "http://evil.example"}},
       403},
      {"foreign host",
       {{"Authorization", "Bearer " + server.token()}, {"Host", "evil.example"}},
       403},
      {"localhost name",
       {{"Authorization", "Bearer " + server.token()},
        {"Host", "localhost:" + std::to_string(server.port())}},
       403},
      {"own origin", {{"Authorization", "Bearer " + server.token()}, {"Origin", origin}}, 200},
  };
  for (const Case& c : cases) {
    auto res = post("/ipc/get_runtime_mode", c.headers);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
  }
}

TEST_F(ServeModeTest, FailuresKeepTheirJsonForm) {
  auto unknown = post("/ipc/web_searc", bearer());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command web_searc not found\"");

  auto refused = post("/ipc/log_voice_diagnostic", bearer(), R"({"stage":1})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(refused->body.find("invalid args `stage` for command `log_voice_diagnostic`"),
            std::string::npos);
}

TEST_F(ServeModeTest, OversizedBodyIsRefused) {
  auto res = post("/ipc/get_runtime_mode", bearer(), std::string(17 * 1024 * 1024, ' '));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
}

}  // namespace
}  // namespace mirevast::testing
