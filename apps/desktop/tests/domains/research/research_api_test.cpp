// The API service's research routes against a loopback double: the version header, how error
// replies read, the health check and the connection test.

#include "domains/research/research_api.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "support/local_http_server.hpp"

namespace mirevast::research {
namespace {

// A small local server gives the same configurable status and body on all three routes and records
// the version header of each request. Tests set the answer with answer_with, call a client
// function, and check its result or the recorded versions. The handler runs on the server's
// threads, so the status, body and version list are shared under one mutex.
class ResearchApiTest : public ::testing::Test {
 protected:
  void answer_with(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }

  std::vector<std::string> versions() {
    std::lock_guard lock(mutex_);
    return versions_;
  }

  ApiService service() const { return {base, "0.1.61"}; }

  std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  std::vector<std::string> versions_;
  // Declared after the mutex and the values its handler uses, so they exist before the first
  // request and are destroyed only after the server.
  testing::LocalHttpServer server{[this](httplib::Server& routes) {
    const auto reply = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // A request without the header would be recorded as an empty string, so each request adds
      // exactly one entry.
      versions_.push_back(request.get_header_value("X-Mirevast-Client-Version"));
      response.status = status_;
      response.set_content(body_, "application/json");
    };
    routes.Post("/api/research/search", reply);
    routes.Post("/api/research/test", reply);
    routes.Get("/health", reply);
  }};
  // The spaces around the address are deliberate: every test that reaches the server also shows
  // that the client trims them.
  std::string base = " " + server.url("") + " ";
};

TEST_F(ResearchApiTest, ErrorRepliesNameTheStatusAndTheServicesReason) {
  // The reason is message if it is a string, otherwise error if it is a string, otherwise the
  // whole body. A null message therefore falls back to "e", while the number 5 as error shows the
  // raw JSON. 599 has no standard name and gets the placeholder text.
  const std::tuple<int, const char*, const char*> cases[] = {
      {400, R"({"error":"e","message":"m"})", "Web-Recherche fehlgeschlagen (400 Bad Request): m"},
      {400, R"({"error":"e","message":null})", "Web-Recherche fehlgeschlagen (400 Bad Request): e"},
      {400, R"({"other":1})", R"(Web-Recherche fehlgeschlagen (400 Bad Request): {"other":1})"},
      {502, R"({"error":5})", R"(Web-Recherche fehlgeschlagen (502 Bad Gateway): {"error":5})"},
      {599, "", "Web-Recherche fehlgeschlagen (599 <unknown status code>): "},
  };
  for (const auto& [status, body, text] : cases) {
    answer_with(status, body);
    EXPECT_EQ(search_web_api(service(), "q").error(), text);
  }
}

TEST_F(ResearchApiTest, AnySuccessStatusReadsTheResults) {
  answer_with(201, R"({"results":[{"url":"u","title":"t","snippet":"s"}]})");
  const auto results = search_web_api(service(), "q");
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 1u);
  EXPECT_FALSE((*results)[0].published_date);
  // A reply without results means an empty list, whereas results set to null, as below, is an
  // error.
  answer_with(200, "{}");
  EXPECT_TRUE(search_web_api(service(), "q")->empty());
  answer_with(200, R"({"results":null})");
  EXPECT_FALSE(search_web_api(service(), "q"));
  // Three searches leave three entries, so each sent one request with its version.
  EXPECT_EQ(versions(), (std::vector<std::string>{"0.1.61", "0.1.61", "0.1.61"}));
}

TEST_F(ResearchApiTest, HealthAndTestSayNoOnEveryFailure) {
  // Only a success status with the JSON value true counts as configured. The text "true", null, a
  // missing field and a 503 that carries true all give false.
  const std::tuple<int, const char*, bool> health[] = {
      {200, R"({"exaConfigured":true})", true},  {200, R"({"exaConfigured":"true"})", false},
      {200, R"({"exaConfigured":null})", false}, {200, "{}", false},
      {503, R"({"exaConfigured":true})", false},
  };
  for (const auto& [status, body, configured] : health) {
    answer_with(status, body);
    EXPECT_EQ(check_research_health(service()), configured) << status << " " << body;
  }
  // The connection test needs no body, so a 204 passes.
  answer_with(204, "");
  EXPECT_TRUE(test_research_api(service()));
  answer_with(500, "");
  EXPECT_FALSE(test_research_api(service()));
}

TEST_F(ResearchApiTest, NoAddressNoRequest) {
  const ApiService blank{"   ", "0.1.61"};
  EXPECT_EQ(search_web_api(blank, "q").error(), "Kein MIREVAST Backend konfiguriert.");
  EXPECT_FALSE(check_research_health(blank));
  EXPECT_FALSE(test_research_api(blank));
  EXPECT_TRUE(versions().empty());
  // Nothing listens on this port, so connecting fails. Only the start of the message is compared,
  // as the rest is connection detail.
  const std::string gone = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  EXPECT_TRUE(
      search_web_api({gone, "0.1.61"}, "q").error().starts_with("Backend nicht erreichbar: "));
}

}  // namespace
}  // namespace mirevast::research
