// Starting and opening released programs through the action commands: what was started with
// which arguments, the audit row and the last use, the refusals before anything runs, and the
// targets a file manager or the desktop's default program is never handed.

#include <gtest/gtest.h>

#include <chrono>

#include "domains/app_control/actions/input_actions.hpp"
#include "domains/app_control/programs/program_actions.hpp"
#include "domains/app_control/released_program_fixture.hpp"

namespace mirevast::app_control {
namespace {

using testing::message_of;

// Runs small shell scripts as released programs and reads back what they were started with. Most
// tests follow one path: write a script, add it, release it, send a command, then compare the
// answer with the script's .argv file and the audit rows. That file holds "<count>:<arguments>",
// so "0:" means started without arguments, while "(none)" means no start was recorded. The tests
// at the end call the parsing and address functions directly and need no program.
TEST_F(ReleasedProgramTest, AReleasedProgramStartsWithoutArgumentsAndIsAuditedAndMarkedUsed) {
  const auto fake = argv_writer("fake");
  add_program("Fake", fake);
  release("custom.fake", kCustomCapabilities);
  EXPECT_EQ(call("app_control_launch", {{"appKey", "custom.fake"}}), fake.string());
  EXPECT_EQ(arguments_of(fake), "0:");
  const Json audit = last_audit();
  EXPECT_EQ(audit["action"], "app_control_launch");
  EXPECT_EQ(audit["riskLevel"], "low_write");
  EXPECT_EQ(audit["result"], "success");
  // The details are a string that itself holds JSON, so they need a second parse.
  EXPECT_EQ(Json::parse(audit["detailsJson"].get<std::string>())["detail"], fake.string());
  EXPECT_NE(entry_of(list(), "custom.fake")["lastUsedAt"], nullptr);
}

TEST_F(ReleasedProgramTest, AProgramThatEndsAtOnceWithAnErrorIsReportedAsSuch) {
  // The script does start and write its file; only the exit status differs from the default "exit
  // 0", which counts as a successful launch even though that script ends just as quickly.
  add_program("Fake", argv_writer("fake", "exit 1"));
  release("custom.fake", kCustomCapabilities);
  EXPECT_EQ(call("app_control_launch", {{"appKey", "custom.fake"}}),
            message_of("„custom.fake“ hat sich sofort wieder beendet. Prüfe, ob das Programm noch "
                       "korrekt installiert ist."));
  EXPECT_EQ(last_audit()["result"], "failed");
  // A failed start must not mark the program as used.
  EXPECT_EQ(entry_of(list(), "custom.fake")["lastUsedAt"], nullptr);
}

TEST_F(ReleasedProgramTest, NothingRunsForAProgramWithoutRelease) {
  const auto fake = argv_writer("fake");
  add_program("Fake", fake);
  EXPECT_EQ(
      call("app_control_launch", {{"appKey", "custom.fake"}}),
      message_of("Für „custom.fake“ liegt keine Freigabe vor. Erteile sie unter Einstellungen "
                 "→ Programmzugriff."));
  EXPECT_EQ(arguments_of(fake), "(none)");
  EXPECT_EQ(last_audit()["result"], "denied");
  // A key without a row is refused unaudited.
  const auto rows = audits("app_control_launch");
  EXPECT_EQ(call("app_control_launch", {{"appKey", "custom.missing"}}),
            message_of("„custom.missing“ ist kein freigegebenes Programm."));
  EXPECT_EQ(audits("app_control_launch"), rows);
}

TEST_F(ReleasedProgramTest, OpeningHandsTheTargetAsTheOnlyArgumentAfterTheTargetCheck) {
  const auto fake = argv_writer("fake");
  add_program("Fake", fake);
  release("custom.fake", kCustomCapabilities);
  std::filesystem::create_directories(home("Dokumente"));
  std::ofstream(home("Dokumente/brief mit leer.txt")) << "x";
  const std::string target = home("Dokumente/brief mit leer.txt").string();
  EXPECT_EQ(call("app_control_open_path", {{"appKey", "custom.fake"}, {"target", target}}),
            fake.string() + " ← " + target);
  // The count proves that the spaces did not split the path: cut at its spaces, "brief mit
  // leer.txt" alone would make it 3.
  EXPECT_EQ(arguments_of(fake), "1:" + target);
  // Clears the record of the first start; otherwise the "(none)" below could not show that the
  // refused target started nothing.
  std::filesystem::remove(fake.string() + ".argv");
  EXPECT_EQ(call("app_control_open_path", {{"appKey", "custom.fake"}, {"target", "-s"}}),
            message_of("„-s“ ist keine Datei und keine Webadresse, sondern ein Programmschalter."));
  EXPECT_EQ(arguments_of(fake), "(none)");
  const Json audit = last_audit();
  EXPECT_EQ(audit["riskLevel"], "medium");
  EXPECT_EQ(audit["result"], "denied");
}

// The file manager and the desktop's default program would run what they are handed.
TEST_F(ReleasedProgramTest, TheFileManagerIsNeverHandedAProgramAScriptOrAnAddress) {
  const auto manager = argv_writer("nautilus");
  release("file_manager", {"launch", "open_path"});
  // The name climbs out of bin, so the script lands directly in home as run.sh. It is executable
  // and would create the file "ran" if anything ran it.
  const auto run = argv_writer("../run.sh", "touch \"$HOME/ran\"");
  std::ofstream(home("plain.sh")) << "echo hi\n";         // no exec bit, but a script's ending
  std::ofstream(home("hidden-script")) << "#!/bin/sh\n";  // a script by its first line
  std::ofstream(home("notiz.txt")) << "Hallo";
  std::filesystem::create_directories(home("Projekte"));
  const std::string runnable_tail =
      "“ ist ein Programm oder Startskript. Das öffne ich nicht — starten kann ich nur Programme, "
      "die du unter Einstellungen → Programmzugriff freigegeben hast.";
  // One target for each sign of a program: the exec bit, the file ending, and the first line. The
  // last two have no exec bit, so checking permissions alone would let them through.
  for (const std::string target : {"~/run.sh", "~/plain.sh", "~/hidden-script"}) {
    EXPECT_EQ(call("app_control_open_path", {{"appKey", "file_manager"}, {"target", target}}),
              message_of("„" + target + runnable_tail))
        << target;
  }
  EXPECT_FALSE(std::filesystem::exists(home("ran")));
  EXPECT_EQ(call("app_control_open_path",
                 {{"appKey", "file_manager"}, {"target", "https://example.org"}}),
            message_of("„https://example.org“ ist kein Ordner und keine Datei. Webseiten öffne "
                       "ich nur mit einem freigegebenen Browser (open_website)."));
  // Covers all four refusals above: the manager has not been started once so far.
  EXPECT_EQ(arguments_of(manager), "(none)");
  EXPECT_EQ(call("app_control_open_path", {{"appKey", "file_manager"}, {"target", "~/Projekte"}}),
            manager.string() + " ← ~/Projekte");
  // The answer repeats the target as typed, but the program receives the full path; no shell
  // stands between to expand the tilde.
  EXPECT_EQ(arguments_of(manager), "1:" + home("Projekte").string());
  // The counterpart to the refusals: an ordinary text file passes the same kind of check.
  EXPECT_TRUE(vet_local_target("~/notiz.txt").has_value());
}

TEST_F(ReleasedProgramTest, ATestStartsAProgramWhoseWindowIsNotOpenAndAuditsBothAttempts) {
  const auto fake = argv_writer("fake");
  add_program("Fake", fake);
  release("custom.fake", {"launch", "focus"});
  // The answer is that of the launch, although the focus attempt found no window and left its own
  // audit row.
  EXPECT_EQ(call("app_control_test", {{"appKey", "custom.fake"}}), fake.string());
  EXPECT_EQ(audits("app_control_focus"), 1);
  EXPECT_EQ(audits("app_control_launch"), 1);
  EXPECT_EQ(call("app_control_test", {{"appKey", "custom.none"}}),
            message_of("„custom.none“ ist kein freigegebenes Programm."));
}

TEST(ProgramActions, KeyCombinationsAreReadBeforeAnyWindowIsTouched) {
  // X11 key symbols of the left Ctrl and Shift keys; a plain letter is represented by its
  // character code.
  constexpr std::uint32_t ctrl = 0xffe3, shift = 0xffe1;
  EXPECT_EQ(parse_key_combination(" Ctrl + SHIFT +s "),
            (std::vector<std::uint32_t>{ctrl, shift, 's'}));
  // The empty part between the two plus signs is skipped. A lone "+" is refused below, since
  // nothing remains once empty parts are dropped.
  EXPECT_EQ(parse_key_combination("ctrl++c"), (std::vector<std::uint32_t>{ctrl, 'c'}));
  EXPECT_EQ(parse_key_combination("F12"), (std::vector<std::uint32_t>{0xffc9}));
  // Refused are a modifier without a key, a modifier after the key, an unknown name, a letter
  // outside ASCII, a function key past F12, and input with no key at all.
  for (const std::string_view refused : {"ctrl", "s+ctrl", "strg+s", "ctrl+ä", "f13", "", "+"}) {
    EXPECT_EQ(parse_key_combination(refused), std::nullopt) << refused;
  }
}

TEST(ProgramActions, PageKeywordsAndSearchAddresses) {
  const std::pair<std::string_view, std::optional<std::string>> keywords[] = {
      {"https://user@www.www.Example.org:8080/x", "example"},
      {"https://abc.example/", std::nullopt},
      {"http://localhost:8080/", std::nullopt},
      {"example.org", std::nullopt},
  };
  for (const auto& [target, keyword] : keywords) {
    EXPECT_EQ(page_keyword(target), keyword) << target;
  }
  // The "&" must be escaped, or it would end the search text and begin another parameter. Letters
  // outside ASCII are escaped per UTF-8 byte, so "ü" becomes %C3%BC.
  EXPECT_TRUE(web_search_address("a b&c").ends_with("/?q=a%20b%26c"));
  EXPECT_TRUE(web_search_address("Grüße").ends_with("/?q=Gr%C3%BC%C3%9Fe"));
}

}  // namespace
}  // namespace mirevast::app_control
