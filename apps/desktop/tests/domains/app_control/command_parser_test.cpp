// The command parser on the texts people write: what one clause asks for, how a message splits
// into clauses, what a negated clause would have done, and why a clause cannot run.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domains/app_control/intent/message_split.hpp"
#include "domains/app_control/intent/negation.hpp"
#include "domains/app_control/intent/text_forms.hpp"
#include "domains/app_control/program_entries.hpp"

namespace mirevast::app_control {
namespace {

using CommandKind = AppCommand::Kind;

// Three browsers on purpose: a request that names none of them stays ambiguous with this list,
// while one that names a browser is still clear.
const std::vector<AppAccessEntry> kAll = {
    chrome(), edge(),         firefox(), program("custom.editor", "Editor", AppKind::custom),
    vscode(), file_manager(),
};
// With a single browser, a search or a website needs no browser named in the text.
const std::vector<AppAccessEntry> kOneBrowser = {chrome(), file_manager()};
// Two words lead to the same folder. The parser puts the full path in place of the word, as in the
// case that moves bericht.pdf "auf den Schreibtisch".
const std::vector<FolderWord> kFolders = {{"desktop", "/home/u/Schreibtisch"},
                                          {"schreibtisch", "/home/u/Schreibtisch"}};

// The folder words stay fixed and only the program list varies. An empty result means that the
// text gives no command that could run.
std::optional<AppCommand> parse(std::string_view text,
                                const std::vector<AppAccessEntry>& entries = kAll) {
  return parse_app_request(text, CommandContext{entries, kFolders});
}

// Takes the display name from the two lists above, so a case states only the key. The key is
// copied into the command, not moved, because the loop still compares against it; a key found in
// neither list leaves the name empty.
AppCommand expected(CommandKind kind, std::string key, std::string text = {},
                    std::string second = {}) {
  AppCommand command{
      .kind = kind, .app_key = key, .text = std::move(text), .second = std::move(second)};
  for (const auto* list : {&kAll, &kOneBrowser}) {
    for (const AppAccessEntry& entry : *list) {
      if (entry.app_key == key) {
        command.display_name = entry.display_name;
      }
    }
  }
  return command;
}

// Without a target the program itself is opened; with one, the target is the address or path
// handed to it, such as the YouTube address for "öffne youtube in firefox".
AppCommand opened(std::string key, std::optional<std::string> target = std::nullopt) {
  AppCommand command = expected(CommandKind::open, std::move(key));
  command.target = std::move(target);
  return command;
}

AppCommand clicked(std::string key, int x, int y, bool right) {
  AppCommand command = expected(CommandKind::click, std::move(key));
  command.x = x;
  command.y = y;
  command.right_button = right;
  return command;
}

TEST(CommandParserText, MasksWordTestsAndFileNames) {
  // Quoted text is content to type, not an instruction. Blanking it keeps a "nicht" inside the
  // quotes from cancelling the command around it.
  const std::string masked = mask_quoted("tippe „nicht löschen“ ein");
  EXPECT_TRUE(masked.starts_with("tippe  ") && masked.ends_with("  ein")) << masked;
  EXPECT_FALSE(has_word(masked, "nicht"));
  // The apostrophe opens no quote, while a » without its partner blanks everything up to the end.
  // A lone « with blanks around it, as in the next check, changes nothing.
  EXPECT_EQ(mask_quoted("geht's »gut"), "geht's     ");
  EXPECT_EQ(mask_quoted("a « b"), "a « b");
  // A path becomes a single "·". Otherwise the "nicht" in this file name would count as a word of
  // its own, because a hyphen ends a word, as "tipp-spiel" shows below.
  EXPECT_EQ(mask_path_words("lösche /tmp/nicht-wichtig.txt  bitte"), "lösche ·  bitte");
  EXPECT_TRUE(has_word("tipp-spiel", "tipp"));
  EXPECT_FALSE(has_word("tippen", "tippe"));
  // The result is an offset: "bitte " takes up 6 places. The next two checks set the limits: an
  // umlaut is not matched across upper and lower case, and an empty search text is never found.
  EXPECT_EQ(find_ignore_case("bitte GOOGLE NACH wetter", "google nach"), 6u);
  EXPECT_EQ(find_ignore_case("Ü", "ü"), std::nullopt);
  EXPECT_EQ(find_ignore_case("ab", ""), std::nullopt);
  // A dot alone does not make a file name. The rejected words lack a name before the dot, lack an
  // ending after it, or end in digits like a version number.
  for (const auto& [word, file] :
       std::vector<std::pair<std::string_view, bool>>{{"bericht.pdf", true},
                                                      {"foto.JPG", true},
                                                      {".bashrc", false},
                                                      {"1.5", false},
                                                      {"version1.2", false},
                                                      {"archiv.backup7", false},
                                                      {"datei.", false}}) {
    EXPECT_EQ(looks_like_file_name(word), file) << word;
  }
  // With two verbs in one text, the first one decides.
  EXPECT_EQ(action_verb("tippe und drücke enter"), InputVerb::type);
  // A question or a remark about something open is no request to open it. One "bitte" before the
  // verb is passed over, but the six words of run-up before "ruf" are not.
  for (const auto& [text, opens] : std::vector<std::pair<std::string_view, bool>>{
           {"welches programm ist offen", false},
           {"kannst du bitte chrome öffnen", true},
           {"mach das fenster auf", true},
           {"hey ok bitte mal du sag ruf chrome auf", false},
           {"bitte ruf den explorer auf", true},
           {"wie öffne ich chrome", false}}) {
    EXPECT_EQ(is_open_phrase(text), opens) << text;
  }
}

TEST(CommandParserOne, EachKindOfCommandAndWhatGivesNone) {
  // Several rows differ in one detail that decides. A path with blanks runs to its file ending, so
  // "jetzt" is dropped. "strg+alt" holds modifiers without a key, and "bei 5" lacks the second
  // coordinate. "Hallo" without quotes is not taken as text to type, and "den ordner" names no
  // file. A negation anywhere in a command gives none, but "nicht firefox" only excludes a program
  // other than the one opened.
  const std::pair<std::string_view, std::optional<AppCommand>> cases[] = {
      {"öffne chrome", opened("browser.chrome")},
      {"öffne youtube in firefox", opened("browser.firefox", "https://www.youtube.com/")},
      {"öffne chrome, nicht firefox", opened("browser.chrome")},
      {"öffne /home/u/Daten/plan.xlsx bitte", opened("file_manager", "/home/u/Daten/plan.xlsx")},
      {"öffne ~/Projekt Alpha/bericht final.pdf jetzt",
       opened("file_manager", "~/Projekt Alpha/bericht final.pdf")},
      {"öffne /home/u/Archiv im explorer", opened("file_manager", "/home/u/Archiv")},
      {"öffne /home/u/.ssh/id_rsa", std::nullopt},
      {"wie öffne ich chrome", std::nullopt},
      {"öffne die knowledge base", std::nullopt},  // "edge" inside a word names nothing
      {"tippe „Hallo Welt“ in den editor",
       expected(CommandKind::type_text, "custom.editor", "Hallo Welt")},
      {"tippe Hallo in vs code", std::nullopt},
      {"drücke strg + s in vs code", expected(CommandKind::send_keys, "vscode", "ctrl+s")},
      {"drücke strg+alt in vs code", std::nullopt},
      {"drücke Strg + Umschalt + Esc in vs code",
       expected(CommandKind::send_keys, "vscode", "ctrl+shift+esc")},
      {"klicke in chrome bei 200, 150", clicked("browser.chrome", 200, 150, false)},
      {"rechtsklick in chrome bei 10 20", clicked("browser.chrome", 10, 20, true)},
      {"klicke bei 5 in chrome", std::nullopt},
      {"lösche notizen.txt", expected(CommandKind::delete_file, "file_manager", "notizen.txt")},
      {"lösche den ordner", std::nullopt},
      {"erstelle liste.txt mit dem inhalt Milch und Brot",
       expected(CommandKind::write_file, "file_manager", "liste.txt", "Milch und Brot")},
      {"verschiebe „a.txt“ nach „b.txt“",
       expected(CommandKind::move_file, "file_manager", "a.txt", "b.txt")},
      {"verschiebe bericht.pdf auf den Schreibtisch",
       expected(CommandKind::move_file, "file_manager", "bericht.pdf", "/home/u/Schreibtisch")},
      {"do not delete file notes.txt", std::nullopt},
      {"lösche notizen.txt keinesfalls", std::nullopt},
      {"don't open chrome", std::nullopt},
      {"öffne chrome, lieber nicht", std::nullopt},
  };
  for (const auto& [text, command] : cases) {
    EXPECT_EQ(parse(text), command) << text;
  }
}

TEST(CommandParserOne, SearchesNeedOneBrowserGrantedTheSearch) {
  // The search text keeps its article, "dem wetter in berlin", but loses its quotes. "öffne
  // youtube" names no browser and goes to the only one in the list.
  const std::pair<std::string_view, std::optional<AppCommand>> cases[] = {
      {"google nach dem wetter in berlin",
       expected(CommandKind::web_search, "browser.chrome", "dem wetter in berlin")},
      {"google nach: „rezepte“", expected(CommandKind::web_search, "browser.chrome", "rezepte")},
      {"google nach mir", std::nullopt},
      {"suche nach rezepten", std::nullopt},
      {"öffne youtube", opened("browser.chrome", "https://www.youtube.com/")},
      {"öffne google", std::nullopt},  // part of the browser's own name
  };
  for (const auto& [text, command] : cases) {
    EXPECT_EQ(parse(text, kOneBrowser), command) << text;
  }
  EXPECT_EQ(parse("google nach dem wetter"), std::nullopt);  // three browsers: which one?
  // Same key, name and status as a usable Chrome, with launch as its only capability, so the empty
  // result can come only from the search not being granted.
  const std::vector<AppAccessEntry> no_search = {program("browser.chrome", "Google Chrome",
                                                         AppKind::browser, AppStatus::allowed,
                                                         {AppCapability::launch})};
  EXPECT_EQ(parse("google nach dem wetter", no_search), std::nullopt);
  // The status allowed is not enough for input either: typing needs a capability beyond launch.
  const std::vector<AppAccessEntry> typing_not_granted = {
      vscode(AppStatus::allowed, {AppCapability::launch})};
  EXPECT_EQ(parse("tippe „x“ in vs code", typing_not_granted), std::nullopt);
}

TEST(CommandParserMessage, SplitsClausesAndPairsOfCommands) {
  const CommandContext context{kAll, kFolders};
  // The second half of a pair gets the verb put in front, in lower case even when the message is
  // in capitals. Only the first "und" splits, so the rest stays together as "öffne firefox und
  // edge". "lieber nicht" must stay with its command: split off, it would leave "lösche
  // bericht.pdf" as a deletion that runs. Text with nothing to split, even an empty one, comes
  // back as one clause.
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"öffne chrome und firefox", {"öffne chrome", "öffne firefox"}},
      {"öffne chrome und firefox und edge", {"öffne chrome", "öffne firefox und edge"}},
      {"ÖFFNE CHROME UND FIREFOX", {"ÖFFNE CHROME", "öffne FIREFOX"}},
      {"tippe „Brot und Butter“ in den editor", {"tippe „Brot und Butter“ in den editor"}},
      {"klicke in chrome bei 200, 150", {"klicke in chrome bei 200, 150"}},
      {"öffne chrome, öffne firefox", {"öffne chrome", "öffne firefox"}},
      {",,,", {",,,"}},
      {"", {""}},
      {"erstelle liste.txt mit dem inhalt Milch und Brot",
       {"erstelle liste.txt mit dem inhalt Milch und Brot"}},
      {"lösche bericht.pdf, lieber nicht", {"lösche bericht.pdf, lieber nicht"}},
      {"öffne chrome, nicht firefox", {"öffne chrome", "nicht firefox"}},
  };
  for (const auto& [message, clauses] : cases) {
    EXPECT_EQ(parse_app_requests(message, context), clauses) << message;
  }
  // The remainder of the three-program message above, parsed as a single clause: the program named
  // first is taken.
  EXPECT_EQ(parse("öffne firefox und edge"), opened("browser.firefox"));
  EXPECT_EQ(parse("lösche bericht.pdf, lieber nicht"), std::nullopt);
}

TEST(CommandParserNegation, CancelsNegatesOrOnlyExcludesAnotherTarget) {
  const std::vector<AppAccessEntry> browsers = {chrome(), firefox(), edge()};
  // The exception is narrow: after a comma or semicolon, a negation followed directly by another
  // browser or website cancels nothing. An "aber" in between, a "sondern" after it or a phrase
  // such as "im vollbild" makes the whole text count as negated. "nichtige" shows that only whole
  // words count, and the "·" rows are texts whose path has already been masked.
  const std::pair<std::string_view, bool> cases[] = {
      {"lass es", true},
      {"vergiss das", true},
      {"öffne bitte nicht mehr chrome", true},
      {"kannst du sowas", true},
      {"sowas geht", false},
      {"öffne chrome nicht", true},
      {"öffne chrome, nicht firefox", false},
      {"öffne youtube, nicht netflix", false},
      {"öffne nicht chrome, sondern firefox", true},
      {"öffne chrome, aber nicht edge", true},
      {"öffne chrome, nicht im vollbild", true},
      {"öffne chrome; keinesfalls firefox", false},
      {"schreib nichts", true},
      {"das nichtige wort", false},
      {"do not delete file ·", true},
      {"never mind", true},
      {"i don't know", true},
      {"lösche · keinesfalls", true},
  };
  for (const auto& [text, negated] : cases) {
    EXPECT_EQ(is_negated(text, browsers), negated) << text;
  }
  // The same text gives false with the browsers listed. Without them "firefox" is not known as
  // another target, so the doubt falls on the side of not acting.
  EXPECT_TRUE(is_negated("öffne chrome, nicht firefox", {}));
}

TEST(CommandParserCancelled, SaysWhatANegatedCommandWouldHaveDone) {
  using Cancelled = CancelledCommand;
  // Each result carries only what its kind needs: nothing more for an opening, the verb for input,
  // the path and verb for a file. The last row has no negation, so there is nothing cancelled to
  // report.
  const std::pair<std::string_view, std::optional<Cancelled>> cases[] = {
      {"öffne chrome nicht", Cancelled{.kind = Cancelled::Kind::open}},
      {"tippe nichts in vs code",
       Cancelled{.kind = Cancelled::Kind::input, .verb = InputVerb::type}},
      {"lösche notizen.txt nicht",
       Cancelled{
           .kind = Cancelled::Kind::file, .path = "notizen.txt", .file_verb = FileVerb::remove}},
      {"do not delete file notes.txt",
       Cancelled{
           .kind = Cancelled::Kind::file, .path = "notes.txt", .file_verb = FileVerb::remove}},
      {"lösche bericht.pdf, lieber nicht",
       Cancelled{
           .kind = Cancelled::Kind::file, .path = "bericht.pdf", .file_verb = FileVerb::remove}},
      {"öffne chrome", std::nullopt},
  };
  for (const auto& [text, cancelled] : cases) {
    EXPECT_EQ(detect_cancelled_request(text, kAll), cancelled) << text;
  }
}

TEST(CommandParserRefusal, NamesWhyACommandCannotRun) {
  using Refusal = CommandRefusal;
  using RK = CommandRefusal::Kind;
  const std::vector<AppAccessEntry> two_browsers = {chrome(), edge()};
  const std::vector<AppAccessEntry> firefox_not_released = {firefox(AppStatus::not_asked)};
  // "den browser" names a kind, not a program. Two usable ones lead to a question that lists both;
  // the single unreleased one in the next check is named directly.
  EXPECT_EQ(detect_ungranted_request("öffne den browser", two_browsers),
            (Refusal{.kind = RK::which_browser, .names = {"Google Chrome", "Microsoft Edge"}}));
  EXPECT_EQ(detect_ungranted_request("öffne den browser", firefox_not_released),
            (Refusal{.kind = RK::program_not_released, .names = {"Mozilla Firefox"}}));
  // Allowed but not installed, through the last argument. The list after it differs only in that
  // the program is installed, and then there is no refusal, because the command can run.
  const std::vector<AppAccessEntry> tradingview_missing = {
      program("tradingview", "TradingView", AppKind::desktop_app, AppStatus::allowed, {}, false)};
  EXPECT_EQ(detect_ungranted_request("öffne tradingview", tradingview_missing),
            (Refusal{.kind = RK::program_not_installed, .names = {"TradingView"}}));
  const std::vector<AppAccessEntry> tradingview_ready = {
      program("tradingview", "TradingView", AppKind::desktop_app)};
  EXPECT_EQ(detect_ungranted_request("öffne tradingview", tradingview_ready), std::nullopt);
  // No program is named, so there is no name to report and the refusal carries the verb instead.
  EXPECT_EQ(detect_ungranted_request("tippe „Hallo“", kAll),
            (Refusal{.kind = RK::which_program, .verb = InputVerb::type}));
  EXPECT_EQ(detect_ungranted_request("tippe in vs code", kAll),
            (Refusal{.kind = RK::input_detail_missing, .names = {"Visual Studio Code"}}));
  // The same words as in the check before, but now the program is denied. The missing release is
  // reported ahead of the missing text, which would be of no use without it.
  const std::vector<AppAccessEntry> vscode_not_released = {vscode(AppStatus::denied)};
  EXPECT_EQ(detect_ungranted_request("tippe in vs code", vscode_not_released),
            (Refusal{.kind = RK::input_not_released, .names = {"Visual Studio Code"}}));
  // Negated input is a cancellation, not a command that failed, so no refusal is given.
  EXPECT_EQ(detect_ungranted_request("tippe nichts", kAll), std::nullopt);
  EXPECT_EQ(detect_ungranted_request("lass das", kAll), std::nullopt);
  // The program list is empty, yet the refusal still names "Datei-Explorer": that name does not
  // depend on an entry.
  EXPECT_EQ(detect_ungranted_request("lösche a.txt", {}),
            (Refusal{.kind = RK::file_capability_missing,
                     .names = {"Datei-Explorer"},
                     .file_verb = FileVerb::remove}));
  // The phrase test applies the negation and question rules as well, so a text that merely
  // contains "starte" does not pass.
  EXPECT_TRUE(is_open_app_phrase("bitte starte chrome"));
  EXPECT_FALSE(is_open_app_phrase("starte chrome nicht"));
  EXPECT_FALSE(is_open_app_phrase("wie starte ich chrome"));
}

}  // namespace
}  // namespace mirevast::app_control
