// The chat page in the real window: a typed question streams its answer from a local model
// server on 127.0.0.1, token by token, and the stored answer stays.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kModel = "llama3.2:3b";
constexpr auto kTokenPause = 1200ms;

// /api/tags names the one model; /api/chat streams "Hallo", " Welt" with a pause before each
// token and before the end, so the page shows every step.
void add_model_routes(httplib::Server& server, std::atomic<int>& chats) {
  server.Get("/api/tags", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(Json{{"models", {{{"name", kModel}, {"model", kModel}}}}}.dump(),
                         "application/json");
  });
  server.Post("/api/chat", [&chats](const httplib::Request&, httplib::Response& response) {
    chats += 1;
    response.set_chunked_content_provider(
        "application/x-ndjson", [step = 0](std::size_t, httplib::DataSink& sink) mutable {
          std::this_thread::sleep_for(kTokenPause);
          if (step == 2) {
            const std::string end = Json{{"done", true}, {"eval_count", 2}}.dump() + "\n";
            sink.write(end.data(), end.size());
            sink.done();
            return true;
          }
          const char* token = step++ == 0 ? "Hallo" : " Welt";
          const std::string line =
              Json{{"message", {{"role", "assistant"}, {"content", token}}}, {"done", false}}
                  .dump() +
              "\n";
          return sink.write(line.data(), line.size());
        });
  });
}

// The greetings of a first start pass by, and the local model is the chat's provider.
void prepare_profile(DesktopSession& session) {
  Json provider = session.bridge({{"cmd", "get_provider_settings"}, {"args", Json::object()}});
  ASSERT_EQ(provider["ok"], true) << provider.dump();
  Json settings = provider["value"];
  settings.update({{"activeProvider", "ollama"}, {"ollamaModel", kModel}});
  Json saved =
      session.bridge({{"cmd", "save_provider_settings"}, {"args", {{"settings", settings}}}});
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  ASSERT_TRUE(pass_first_start(session, "#/chat"));
}

// Records every text the streaming bubble shows, in order, however briefly.
constexpr const char* kWatchStream =
    "const seen = []; window.streamSeen = seen;"
    "const side = document.querySelector('.mv-thread');"
    "new MutationObserver(() => {"
    "  const body = side.querySelector('div.mv-bubble:not(.mv-bubble--thinking) .mv-bubble__body');"
    "  const text = body ? body.textContent : '';"
    "  if (text && seen[seen.length - 1] !== text) seen.push(text);"
    "}).observe(side, {childList: true, subtree: true, characterData: true});"
    "return null";

constexpr const char* kInput = "textarea[placeholder^='Oder tippen']";

// Opens or closes the history beside the orb by its button in the page's head.
std::string toggle_history(bool open) {
  return fmt::format(
      "const button = document.querySelector('.mv-chat__head [aria-expanded]');"
      "if (button.getAttribute('aria-expanded') !== '{}') button.click();"
      "return !!document.querySelector('.mv-chat__history')",
      open ? "true" : "false");
}

TEST(DesktopWindowChat, ATypedQuestionStreamsItsAnswerAndTheAnswerIsStored) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  std::atomic<int> chats = 0;
  LocalHttpServer model([&chats](httplib::Server& server) { add_model_routes(server, chats); });
  DesktopSession session;
  session.add_environment("MIREVAST_OLLAMA_URL=" + model.url(""));
  session.open_window({});
  prepare_profile(session);
  ASSERT_TRUE(session.wait_for(std::string("return !!document.querySelector(\"") + kInput +
                                   "\") && !!document.querySelector('.mv-thread')",
                               true));
  session.execute(kWatchStream);

  session.type_into(kInput, "Hallo\uE007");
  EXPECT_TRUE(
      session.wait_for("return [...document.querySelectorAll('.mv-thread .mv-bubble--user')]"
                       ".some(b => b.textContent.trim() === 'Hallo')",
                       true, 5s));
  EXPECT_TRUE(session.wait_for(
      "return [...document.querySelectorAll('.mv-thread article.mv-bubble--assistant')]"
      ".some(a => a.textContent.includes('Hallo Welt'))",
      true));
  // The first token stood alone before the second arrived.
  EXPECT_EQ(session.execute("return window.streamSeen"), Json::array({"Hallo", "Hallo Welt"}));
  EXPECT_EQ(chats.load(), 1);
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  session.save_screenshot(artifacts / "chat-window.png");

  // With the conversation beside it, and in one column, the orb's glow shows whole: a soft glow
  // without an edge. The orb keeps inside its column, beside the open history too, and at the
  // page's end nothing stands over the send button. The answer stands below its question.
  const std::string glow_cut = page_probe("glowCutBy.js");
  const std::string layout_faults = page_probe("chatLayoutFaults.js");
  const std::string thread_faults = page_probe("chatThreadFaults.js");
  for (const auto& [width, height] :
       {std::pair{1280, 800}, std::pair{1600, 900}, std::pair{1920, 1080}, std::pair{900, 800},
        std::pair{900, 600}}) {
    ASSERT_TRUE(session.resize_page(width, height))
        << session.execute("return [innerWidth, innerHeight]").dump();
    EXPECT_TRUE(session.wait_for(glow_cut, Json::array(), 5s))
        << width << ": " << session.execute(glow_cut).dump();
    EXPECT_TRUE(session.wait_for(layout_faults, Json::array(), 5s))
        << width << "×" << height << ": " << session.execute(layout_faults).dump();
    EXPECT_TRUE(session.wait_for(thread_faults, Json::array(), 5s))
        << width << "×" << height << ": " << session.execute(thread_faults).dump();
    session.save_screenshot(artifacts / fmt::format("chat-window-{}x{}.png", width, height));
    ASSERT_TRUE(session.wait_for(toggle_history(true), true, 5s));
    EXPECT_TRUE(session.wait_for(layout_faults, Json::array(), 5s))
        << width << "×" << height << ", history open: " << session.execute(layout_faults).dump();
    session.save_screenshot(artifacts /
                            fmt::format("chat-window-{}x{}-history.png", width, height));
    ASSERT_TRUE(session.wait_for(toggle_history(false), false, 5s));
  }
}

}  // namespace
}  // namespace mirevast::testing
