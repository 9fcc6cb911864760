/*
 * Drives the shell's dialog commands against real GTK dialogs and answers them from the test, so
 * each case sees both the dialog and the outcome its command reports. The suite starts one private
 * display and points GTK at it before the first test. Each test then goes through run, which
 * starts the command and turns GTK's main loop itself until a dialog is mapped, hands that dialog
 * to the test's callback, and turns the loop again until the outcome arrives. Waiting anywhere in
 * these tests therefore has to go through settle.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "shell/desktop/native_dialogs.hpp"
#include "support/desktop_session.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shell {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;

// The dialogs run in this process, on a private display of their own.
class NativeDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a desktop display_ stays null and ready_ false; SetUp then skips each test before it
    // looks at ready_.
    if (testing::desktop_unavailable()) {
      return;
    }
    display_ = new DesktopSession();
    // The environment has to be in place before gtk_init_check, which picks and opens the display
    // from it. With WAYLAND_DISPLAY left set, GTK could choose the user's own session over the
    // private X display.
    setenv("DISPLAY", display_->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("GTK_USE_PORTAL");  // the in-process chooser, which the test can answer
    // Unlike gtk_init, this reports a display that cannot be opened instead of ending the process,
    // so SetUp can fail with a message.
    ready_ = gtk_init_check(nullptr, nullptr) != 0;
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (auto why = testing::desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
    ASSERT_TRUE(ready_) << "GTK could not open the display";
  }

  // Runs the command, hands the dialog that appears to the act, and waits for the answer.
  commands::Outcome run(std::string_view key, const Json& args,
                        const std::function<void(GtkWindow*)>& act) {
    std::optional<commands::Outcome> answer;
    run_dialog_command(nullptr, key, args, [&](commands::Outcome outcome) { answer = outcome; });
    GtkWindow* dialog = nullptr;
    auto until = std::chrono::steady_clock::now() + 20s;
    // An answer ends this wait as well: a command that refuses its options answers without a
    // dialog, and act is then not called. The 20 seconds are one limit for both loops, not one for
    // each.
    while (!answer && dialog == nullptr && std::chrono::steady_clock::now() < until) {
      settle();
      dialog = shown_dialog();
    }
    if (dialog != nullptr) {
      act(dialog);
    }
    while (!answer && std::chrono::steady_clock::now() < until) {
      settle();
    }
    if (!answer) {
      ADD_FAILURE() << "no answer from " << key;
      // The failure is already recorded; this value only spares the caller from reading an empty
      // optional.
      return Json("no answer");
    }
    return *answer;
  }

  // Handles what is pending without blocking, then sleeps briefly so that the polling loops leave
  // the processor to the display server.
  static void settle() {
    while (g_main_context_iteration(nullptr, FALSE) != 0) {
    }
    std::this_thread::sleep_for(10ms);
  }

  // A dialog counts only once it is mapped, since one that is merely created is not on the screen
  // yet. The list belongs to the caller and is freed; the windows in it do not.
  static GtkWindow* shown_dialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
      if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)) != 0) {
        found = GTK_WINDOW(item->data);
      }
    }
    g_list_free(windows);
    return found;
  }

  // GTK hands over the list but keeps the filters, so the names are copied and only the list is
  // freed.
  static std::vector<std::string> filter_names(GtkWindow* dialog) {
    std::vector<std::string> names;
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
    for (GSList* item = filters; item != nullptr; item = item->next) {
      names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
    }
    g_slist_free(filters);
    return names;
  }

  testing::TempProfile profile_;
  // Static, because the display and GTK's initialisation serve the whole suite, while profile_ is
  // new for each test.
  inline static DesktopSession* display_ = nullptr;
  inline static bool ready_ = false;
};

TEST_F(NativeDialogs, SaveSuggestsTheNameInTheFolderAndAnswersTheChosenPath) {
  auto folder = profile_.root() / "ziel";
  std::filesystem::create_directories(folder);
  // The default path carries both the folder and the suggested name. The test accepts without
  // typing anything, so the answer must be exactly this path. No title is given, so the one
  // checked below is the command's own.
  Json options = {{"defaultPath", (folder / "mirevast-backup-2026-12-16.mrvs").string()},
                  {"filters", {{{"name", "Mirevast Backup"}, {"extensions", {"mrvs"}}}}}};
  auto answer = run("plugin:dialog|save", {{"options", options}}, [&](GtkWindow* dialog) {
    EXPECT_STREQ(gtk_window_get_title(dialog), "Speichern unter");
    EXPECT_EQ(filter_names(dialog), std::vector<std::string>{"Mirevast Backup"});
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  });
  ASSERT_TRUE(answer) << answer.error().value.dump();
  EXPECT_EQ(*answer, (folder / "mirevast-backup-2026-12-16.mrvs").string());
}

TEST_F(NativeDialogs, OpenAnswersTheSelectedFileAndNullWhenCancelled) {
  auto file = profile_.root() / "kalender.ics";
  std::ofstream(file) << "BEGIN:VCALENDAR\n";
  Json options = {{"title", "Kalender importieren"},
                  {"defaultPath", file.string()},
                  {"filters", {{{"name", "Kalender"}, {"extensions", {"ics"}}}}}};
  auto chosen = run("plugin:dialog|open", {{"options", options}}, [&](GtkWindow* dialog) {
    EXPECT_STREQ(gtk_window_get_title(dialog), "Kalender importieren");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    // The chooser loads the folder before it shows the preselected file.
    auto until = std::chrono::steady_clock::now() + 10s;
    // Accepting before the file is selected would answer without it. The loop stops at the first
    // name it gets, so one g_free is enough, and it accepts null if the time runs out.
    gchar* selected = nullptr;
    while (std::chrono::steady_clock::now() < until &&
           (selected = gtk_file_chooser_get_filename(chooser)) == nullptr) {
      settle();
    }
    g_free(selected);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  });
  ASSERT_TRUE(chosen) << chosen.error().value.dump();
  EXPECT_EQ(*chosen, file.string());

  // The same options with the file preselected again: cancelling still answers null, and as a
  // success, not as an error.
  auto cancelled = run("plugin:dialog|open", {{"options", options}}, [](GtkWindow* dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  });
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled->is_null());
}

TEST_F(NativeDialogs, MessageShowsItsTextAndMalformedOptionsOpenNothing) {
  auto shown = run("plugin:dialog|message",
                   {{"message", "Backup gespeichert."}, {"title", "Mirevast"}, {"kind", "info"}},
                   [](GtkWindow* dialog) {
                     // g_object_get hands out a copy of the text, which has to be freed here.
                     gchar* text = nullptr;
                     g_object_get(dialog, "text", &text, nullptr);
                     EXPECT_STREQ(text, "Backup gespeichert.");
                     g_free(text);
                     EXPECT_STREQ(gtk_window_get_title(dialog), "Mirevast");
                     gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
                   });
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, true);

  bool opened = false;
  // A string where a list belongs: the command answers with an error, run's first loop ends with
  // no dialog, and opened stays false.
  auto refused = run("plugin:dialog|save", {{"options", {{"filters", "mrvs"}}}},
                     [&](GtkWindow*) { opened = true; });
  EXPECT_FALSE(opened);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().value, "Die Dialog-Option filters muss eine Liste sein.");
}

}  // namespace
}  // namespace mirevast::shell
