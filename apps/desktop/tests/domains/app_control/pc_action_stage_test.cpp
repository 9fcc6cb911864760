// The chat's actions on the device: a message with several commands answered line by line,
// a program that is known but not released, and the files a spoken message may not change.

#include <gtest/gtest.h>

#include "domains/app_control/pc_action_results.hpp"
#include "domains/app_control/pc_action_stage.hpp"
#include "domains/app_control/released_program_fixture.hpp"
#include "support/x_desktop.hpp"

namespace mirevast::app_control {
namespace {

// Feeds German chat messages, with the current program list and their origin ("text" or "voice"),
// to answer_pc_actions and checks the one answer that covers all commands in the message. An empty
// optional means the message held no command and is left to others. The last test needs no
// fixture: it calls summarize_app_results directly to fix the header and the marks.
class PcActionsTest : public app_control::ReleasedProgramTest {};

TEST_F(PcActionsTest, OneOfTwoProgramsOpensAndTheOtherWaitsForItsRelease) {
  if (auto why = testing::x_desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  // Has to exist before the launch, because fake opens a real window, and stays up until the test
  // ends.
  const testing::XDesktop desktop(testing::WindowManager::none);
  add_program("Fake", window_program("fake"));
  release("custom.fake", {"launch"});
  // Added but not released, so the program is known and the answer can point to the settings.
  add_program("gimp", argv_writer("gimp"));
  const auto answer =
      answer_pc_actions(state, read_program_list(state), "öffne fake und öffne gimp", "text");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer,
            "1 von 2 Aufgaben erledigt:\n✔ Fake ist offen.\n⊘ „gimp“ kann ich öffnen, sobald du "
            "es freigibst — Einstellungen → Programmzugriff, dort auf „Vollzugriff geben“. Ohne "
            "diese Freigabe rühre ich kein Programm auf deinem Gerät an.");
  // A started gimp would have left "0:" in its file; "(none)" means the script never ran. The
  // single launch row below belongs to fake.
  EXPECT_EQ(arguments_of(home("bin/gimp")), "(none)");
  EXPECT_EQ(audits("app_control_launch"), 1);
}

TEST_F(PcActionsTest, ASpokenMessageChangesNoFileAndAMessageWithoutCommandsPassesOn) {
  argv_writer("nautilus");
  // All file rights are granted on purpose, so the refusal can only come from the message being
  // spoken.
  release("file_manager", {"file_write", "file_move", "file_delete"});
  std::ofstream(home("notiz.txt")) << "bleibt";
  EXPECT_EQ(answer_pc_actions(state, read_program_list(state), "lösche notiz.txt", "voice"),
            "Dateien ändere ich nur auf eine getippte Anweisung hin.");
  EXPECT_EQ(file_text(home("notiz.txt")), "bleibt");
  EXPECT_EQ(
      answer_pc_actions(state, read_program_list(state), "Wie war der Umsatz im März?", "text"),
      std::nullopt);
}

TEST(PcActionResults, OneResultStandsAloneAndSeveralGetTheirHeader) {
  const PcActionResult done{PcActionStatus::confirmed, "A ist offen."};
  const PcActionResult unsure{PcActionStatus::unconfirmed, "B habe ich gestartet."};
  // A single result is returned as its bare text, with neither header nor mark.
  EXPECT_EQ(summarize_app_results({unsure}), "B habe ich gestartet.");
  EXPECT_EQ(summarize_app_results({done, done}),
            "Alle 2 Aufgaben erledigt:\n✔ A ist offen.\n✔ A ist offen.");
  // An unconfirmed result still counts as done, giving 2 of 2, but it keeps the header from saying
  // "Alle" and gets its own mark.
  EXPECT_EQ(summarize_app_results({done, unsure}),
            "2 von 2 Aufgaben erledigt:\n✔ A ist offen.\n✔? B habe ich gestartet.");
}

}  // namespace
}  // namespace mirevast::app_control
