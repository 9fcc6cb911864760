#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/desktop_session.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// A local model on 127.0.0.1 that answers every chat with "Hallo" and " Welt", a pause before
// each, as newline-delimited JSON.
void add_model_routes(httplib::Server& server) {
  server.Get("/api/tags", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"models":[{"name":"llama3.2:3b","model":"llama3.2:3b"}]})",
                         "application/json");
  });
  server.Post("/api/chat", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/x-ndjson", [](std::size_t,
                                                                     httplib::DataSink& sink) {
      for (const char* token : {"Hallo", " Welt"}) {
        std::this_thread::sleep_for(300ms);
        std::string line =
            Json{{"message", {{"role", "assistant"}, {"content", token}}}, {"done", false}}.dump() +
            "\n";
        sink.write(line.data(), line.size());
      }
      std::string last = R"({"done":true,"prompt_eval_count":1,"eval_count":2})"
                         "\n";
      sink.write(last.data(), last.size());
      sink.done();
      return true;
    });
  });
}

// A command through the window's own bridge, as the front end sends it.
std::string bridge_call(const std::string& command, const Json& args) {
  return "const done = arguments[arguments.length - 1];"
         "window.webkit.messageHandlers.mirevast.postMessage(" +
         Json{{"cmd", command}, {"args", args}}.dump() + ").then(done, e => done(String(e)));";
}

constexpr const char* kTypeHallo =
    "const field = document.querySelector('.mv-chat-input__field');"
    "Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, "
    "'Hallo');"
    "field.dispatchEvent(new Event('input', {bubbles: true}));"
    "return field.value";

constexpr const char* kPressEnter =
    "document.querySelector('.mv-chat-input__field').dispatchEvent("
    "new KeyboardEvent('keydown', {key: 'Enter', bubbles: true, cancelable: true}));"
    "return null";

class DesktopWindowChat : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
  }
};

TEST_F(DesktopWindowChat, TypedMessageStreamsItsAnswerIntoTheChatPage) {
  LocalHttpServer model(add_model_routes);
  DesktopSession session;
  session.add_environment("MIREVAST_OLLAMA_URL=" + model.url(""));
  session.open_window({});

  Json settings = session.execute_async(bridge_call("get_provider_settings", Json::object()));
  ASSERT_EQ(settings["ok"], true);
  Json provider = settings["value"];
  provider["activeProvider"] = "ollama";
  provider["ollamaModel"] = "llama3.2:3b";
  ASSERT_EQ(
      session.execute_async(bridge_call("save_provider_settings", {{"settings", provider}}))["ok"],
      true);
  Json identity = session.execute_async(bridge_call("get_ai_identity", Json::object()))["value"];
  identity.update({{"userGender", "female"},
                   {"assistantName", "Mira"},
                   {"voiceId", "female_1"},
                   {"setupCompleted", true}});
  ASSERT_EQ(session.execute_async(bridge_call("save_ai_identity", {{"identity", identity}}))["ok"],
            true);

  // The greetings count as seen; the chat page opens afresh.
  session.execute(
      "sessionStorage.setItem('mirevast_welcome_shown', '1');"
      "localStorage.setItem('mirevast.onboarding-done', '1');"
      "location.hash = '#/chat'; location.reload(); return null");
  ASSERT_TRUE(session.wait_for("return !!document.querySelector('.mv-chat-input__field')", true));
  EXPECT_EQ(session.execute(kTypeHallo), "Hallo");
  session.execute(kPressEnter);

  EXPECT_TRUE(
      session.wait_for("return [...document.querySelectorAll('.mv-side--user article')].some(a => "
                       "a.textContent.includes('Hallo'))",
                       true, 10s));
  EXPECT_TRUE(session.wait_for(
      "return [...document.querySelectorAll('.mv-side--assistant article')].some(a => "
      "a.textContent.includes('Hallo Welt'))",
      true));
  session.save_screenshot(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) /
                          "../../../test-artifacts" / "chat_window.png");
}

}  // namespace
}  // namespace mirevast::testing
