// The window as a user sees it: a plain start with a display puts the page on the screen within
// seconds, every click redraws it, and a page at rest stays drawn. Read from the display's own
// pixels, never from a frame asked of the program: on a display whose OpenGL runs on the
// processor, and on one without OpenGL.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_session.hpp"
#include "support/screen_picture.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// Generous: under a full test run the window takes seconds to appear and to read.
constexpr auto kDrawLimit = 45s;
constexpr auto kRedrawLimit = 15s;
// The page's own dark ground, which the view paints from its first frame.
constexpr std::uint32_t kPageGround = 0x04010a;

struct DisplayKind {
  const char* name;
  std::vector<std::string> options;
  const char* logged;  // the compositing path the log names
};

class DesktopWindowDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
  }
};

std::filesystem::path artifact(const std::string& name) {
  return std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts" /
         ("window-drawing-" + name + ".png");
}

// The word drawn on the screen within the limit: where it stands; the display is kept for a look.
std::optional<ScreenRect> wait_for_word(const DesktopSession& session, const std::string& word,
                                        std::chrono::milliseconds limit,
                                        const std::string& picture_name) {
  std::optional<ScreenRect> found;
  wait_for_picture(
      session.display(),
      [&](const ScreenPicture& picture) {
        found = picture.find_word(word);
        if (found) {
          picture.save_png(artifact(picture_name));
        }
        return found.has_value();
      },
      limit);
  if (!found) {
    if (auto picture = ScreenPicture::of_main_window(session.display())) {
      picture->save_png(artifact(picture_name));
    }
  }
  return found;
}

int logged_paths(const TempProfile& profile, const std::string& path) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(profile.log_dir(), ec)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      count += line.find("mirevast::shell::desktop::software_compositing") != std::string::npos &&
                       line.find(path) != std::string::npos
                   ? 1
                   : 0;
    }
  }
  return count;
}

// A first start: the splash, the tour, the setup's first question, each drawn after a click.
void first_start_is_drawn(const DisplayKind& kind) {
  DesktopSession session(kind.options);
  const int pid = session.spawn_program({});
  const std::string name = kind.name;

  // The splash on the page's own dark ground, with its texts.
  const auto splash = wait_for_word(session, "fortzufahren", kDrawLimit, name + "-splash");
  ASSERT_TRUE(splash) << "the splash was not drawn";
  const auto ground = ScreenPicture::of_main_window(session.display());
  ASSERT_TRUE(ground);
  EXPECT_GT(ground->share_near(kPageGround, 12), 0.2);

  // A click goes on to the tour, whose "Überspringen" leads to the setup's first question.
  click_at(session.display(), splash->centre_x(), splash->centre_y());
  const auto skip = wait_for_word(session, "Überspringen", kRedrawLimit, name + "-tour");
  ASSERT_TRUE(skip) << "the click on the splash was not drawn";
  click_at(session.display(), skip->centre_x(), skip->centre_y());
  const auto female = wait_for_word(session, "Weiblich", kRedrawLimit, name + "-setup");
  ASSERT_TRUE(female) << "the click on the tour was not drawn";

  // At rest the question stays on the screen; a click on an answer marks its outline.
  std::this_thread::sleep_for(2s);
  const auto rest = ScreenPicture::of_main_window(session.display());
  ASSERT_TRUE(rest);
  EXPECT_TRUE(rest->find_word("ansprechen")) << "the page at rest is not drawn";
  click_at(session.display(), female->centre_x(), female->centre_y());
  const auto marked = wait_for_picture(
      session.display(),
      [&](const ScreenPicture& picture) {
        return picture.share_changed_in(*rest, female->grown(24)) > 0.05;
      },
      kRedrawLimit);
  ASSERT_TRUE(marked) << "the click on the answer was not drawn";
  marked->save_png(artifact(name + "-answered"));

  EXPECT_EQ(logged_paths(session.profile(), kind.logged), 1);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

TEST_F(DesktopWindowDrawing, OnADisplayWhoseOpenGlRunsOnTheProcessor) {
  first_start_is_drawn({"processor", {}, "the view composites on the processor"});
}

TEST_F(DesktopWindowDrawing, OnADisplayWithoutOpenGl) {
  first_start_is_drawn({"no-gl", {"-extension", "GLX"}, "the display offers no OpenGL"});
}

}  // namespace
}  // namespace mirevast::testing
