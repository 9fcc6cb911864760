// The chat page in the real window: a typed question streams its answer from a local model
// server on 127.0.0.1, token by token, and the stored answer stays; the conversation is one
// thread beside the orb, and what went wrong with the voice stands under the orb.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/local_http_server.hpp"
#include "support/screen_picture.hpp"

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

// The window on the chat page, its greetings passed, answering from the local model server,
// once its input and its thread are there.
class DesktopWindowChat : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
    DesktopSession& session = session_.emplace();
    session.add_environment("MIREVAST_OLLAMA_URL=" + model_.url(""));
    session.open_window({});
    prepare_profile(session);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(session.wait_for(std::string("return !!document.querySelector(\"") + kInput +
                                     "\") && !!document.querySelector('.mv-thread')",
                                 true));
  }

  std::atomic<int> chats_ = 0;
  LocalHttpServer model_{[this](httplib::Server& server) { add_model_routes(server, chats_); }};
  std::optional<DesktopSession> session_;
};

// Opens or closes the history beside the orb by its button in the page's head.
std::string toggle_history(bool open) {
  return fmt::format(
      "const button = document.querySelector('.mv-chat__head [aria-expanded]');"
      "if (button.getAttribute('aria-expanded') !== '{}') button.click();"
      "return !!document.querySelector('.mv-chat__history')",
      open ? "true" : "false");
}

TEST_F(DesktopWindowChat, ATypedQuestionStreamsItsAnswerAndTheAnswerIsStored) {
  DesktopSession& session = *session_;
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
  EXPECT_EQ(chats_.load(), 1);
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

// The page's boxes of the orb, its column and every message, in the viewport's pixels.
constexpr const char* kChatBoxes =
    "const box = (e) => { const r = e.getBoundingClientRect();"
    "  return [r.left, r.top, r.right, r.bottom]; };"
    "return {body: box(document.querySelector('.mv-chat__body')),"
    "  orb: box(document.querySelector('.mv-chat__orb .mv-orb')),"
    "  centre: box(document.querySelector('.mv-chat__centre')),"
    "  bubbles: [...document.querySelectorAll('.mv-thread .mv-bubble')].map(box)}";

// The colour of a failure's words (the design's error colour).
constexpr std::uint32_t kErrorColour = 0xff6577;

bool overlaps(const ScreenRect& a, double left, double top, double right, double bottom) {
  return a.x < right && a.x + a.width > left && a.y < bottom && a.y + a.height > top;
}

// The boxes once the page has laid itself out after a resize: the same twice, half a second apart
// (the orb's column follows the window's size a frame or two later).
Json settled_boxes(DesktopSession& session) {
  Json last = session.execute(kChatBoxes);
  for (int tries = 0; tries < 20; ++tries) {
    std::this_thread::sleep_for(500ms);
    Json now = session.execute(kChatBoxes);
    if (now == last) {
      return now;
    }
    last = std::move(now);
  }
  return last;
}

// A box of the page ([left, top, right, bottom] in the viewport) on the screen.
ScreenRect on_screen(const ScreenPicture& picture, const Json& box) {
  const auto at = [&](std::size_t i) { return static_cast<int>(box[i].get<double>()); };
  return {picture.area().x + at(0), picture.area().y + at(1), at(2) - at(0), at(3) - at(1)};
}

// Without a speech model a click on the orb starts the voice mode, which this build cannot
// reach: why stands in the failure's colour under the orb, in its column, and over none of the
// conversation, at both window sizes; on the next page it is gone. Its place is read off the
// display's pixels.
TEST_F(DesktopWindowChat, TheVoiceNoticeStandsUnderTheOrbBesideTheConversation) {
  DesktopSession& session = *session_;
  session.type_into(kInput, "Hallo\uE007");
  ASSERT_TRUE(session.wait_for(
      "return [...document.querySelectorAll('.mv-thread article.mv-bubble--assistant')]"
      ".some(a => a.textContent.includes('Hallo Welt'))",
      true));
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";

  // The conversation's part of the window, where nothing is drawn in a failure's colour before.
  ASSERT_TRUE(session.resize_page(1280, 800));
  const auto before = ScreenPicture::of_main_window(session.display());
  ASSERT_TRUE(before);
  const Json start = settled_boxes(session);
  ASSERT_FALSE(before->bounds_near(kErrorColour, 30, on_screen(*before, start["body"])))
      << "a failure's colour before the click";
  const ScreenRect orb = on_screen(*before, start["orb"]);
  click_at(session.display(), orb.centre_x(), orb.centre_y());

  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height));
    const Json boxes = settled_boxes(session);
    std::optional<ScreenRect> notice;
    const auto shown = wait_for_picture(
        session.display(),
        [&](const ScreenPicture& picture) {
          notice = picture.bounds_near(kErrorColour, 30, on_screen(picture, boxes["body"]));
          return notice.has_value();
        },
        15s);
    ASSERT_TRUE(shown) << width << ": no notice drawn";
    shown->save_png(artifacts / fmt::format("chat-window-voice-notice-{}x{}.png", width, height));
    // Under the orb, inside its column, whole within the window, over none of the messages.
    const ScreenRect below = on_screen(*shown, boxes["orb"]);
    const ScreenRect column = on_screen(*shown, boxes["centre"]);
    EXPECT_GE(notice->y, below.y + below.height) << width;
    EXPECT_GE(notice->x, column.x - 1) << width;
    EXPECT_LE(notice->x + notice->width, column.x + column.width + 1) << width;
    EXPECT_LE(notice->y + notice->height, shown->area().y + height) << width;
    for (const Json& bubble : boxes["bubbles"]) {
      const ScreenRect message = on_screen(*shown, bubble);
      EXPECT_FALSE(overlaps(*notice, message.x, message.y, message.x + message.width,
                            message.y + message.height))
          << width << ": the notice lies over a message " << bubble.dump();
    }
  }

  session.execute("window.location.hash = '#/banking'; return null");
  EXPECT_TRUE(session.wait_for(
      "const n = document.querySelector('.mv-voice-notice');"
      "return !!n && n.textContent === '' && !!document.querySelector('.mv-workspace__title')",
      true));
}

}  // namespace
}  // namespace mirevast::testing
