// The agent's tools on this device's own data, nobody signed in: the owner's documents through
// search, passage, links and deletion, and the general preferences read and changed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domains/documents/documents_fixture.hpp"
#include "domains/voice/preference_tools.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using voice::parse_yes_no;

using testing::execute_tool;

// Builds the upload as the command takes it, one number per byte. The cast matters for text beyond
// ASCII: the "ä" in "März" is the bytes 195 and 164 in UTF-8, which would turn negative where char
// is signed.
Json upload(std::string_view name, std::string_view text) {
  Json bytes = Json::array();
  for (const char byte : text) {
    bytes.push_back(static_cast<unsigned char>(byte));
  }
  return {{"fileName", name}, {"bytes", bytes}};
}

class DeviceArmsTest : public documents::DocumentsTest {
 protected:
  // Takes the same command as the front end, so the document is split and indexed as a real upload
  // would be. On failure the test is marked as failed and the id is empty.
  std::string add(std::string_view name, std::string_view text) {
    const Json added = call("add_document", upload(name, text));
    EXPECT_TRUE(added.contains("source")) << added.dump();
    return added.contains("source") ? added["source"]["id"].get<std::string>() : "";
  }

  // Works on the same state as the front end's commands, so what a tool changes can be read back
  // through call().
  ToolOutcome run(std::string_view tool, Json arguments) {
    return execute_tool(state, tool, std::move(arguments));
  }
};

TEST_F(DeviceArmsTest, TheOwnersDocumentsAreSearchedReadAndDeletedWithEveryVersion) {
  const std::string id =
      add("Angebot.md", "# Angebot\n\nDas Angebot gilt bis Ende März.\n\n## Preise\n\nFest.");
  // Gives the search a passage without the word "Angebot", and makes the links report below count
  // two documents.
  add("Notiz.md", "# Notiz\n\nNichts Besonderes hier.");

  const ToolOutcome found = run("document_search", {{"query", "Angebot"}});
  ASSERT_EQ(found.status, OutcomeStatus::ok) << found.message;
  ASSERT_FALSE(found.evidence["hits"].empty()) << found.evidence.dump();
  EXPECT_EQ(found.evidence["hits"][0]["file"], "Angebot.md");
  EXPECT_EQ(found.evidence["count"], found.evidence["hits"].size());

  // The absent word is named and keeps nobody from what the other finds.
  const ToolOutcome unknown = run("document_search", {{"query", "Angebot Zeppelin"}});
  // The query said "Zeppelin", the message says "zeppelin": words are reported in the lower-case
  // form they are searched in.
  EXPECT_EQ(unknown.message, "2 Fundstelle(n). Nicht in den Dokumenten enthalten: zeppelin.")
      << unknown.evidence.dump();

  const ToolOutcome passage = run("document_search", {{"source_id", id}, {"ordinal", 1}});
  EXPECT_EQ(passage.message, "Abschnitt 1 aus Angebot.md.");
  EXPECT_EQ(passage.evidence["sourceId"], id);
  // An ordinal past the end is a failure with its own message and not an empty passage.
  const ToolOutcome missing = run("document_search", {{"source_id", id}, {"ordinal", 99}});
  EXPECT_EQ(missing.status, OutcomeStatus::failed);
  EXPECT_EQ(missing.message, "Abschnitt 99 gibt es in diesem Dokument nicht.");
  // Nothing at all, a blank query and a blank source_id are treated alike: blanks count as not
  // given, and none of the three makes a complete request.
  for (const Json& arguments : {Json::object(), Json{{"query", "   "}}, Json{{"source_id", " "}}}) {
    EXPECT_EQ(run("document_search", arguments).message,
              "Entweder eine Suchanfrage oder source_id und ordinal angeben.")
        << arguments.dump();
  }

  const ToolOutcome links = run("document_links", Json::object());
  EXPECT_EQ(links.status, OutcomeStatus::ok);
  // Both documents are counted although neither links to the other.
  EXPECT_EQ(links.evidence["documents"], 2);

  EXPECT_EQ(run("document_delete", {{"id", " "}}).message, "Ohne id lässt sich nichts löschen.");
  const ToolOutcome deleted = run("document_delete", {{"id", id}});
  EXPECT_EQ(deleted.status, OutcomeStatus::ok);
  EXPECT_EQ(deleted.message, "Gelöscht — Eintrag und Originaldatei sind entfernt.");
  // One version, because the file was uploaded once.
  EXPECT_EQ(deleted.evidence,
            (Json{{"originalRemoved", true}, {"versions", 1}, {"files", {"Angebot.md"}}}));
  EXPECT_FALSE(original_exists(id));
  // The same passage was readable before the deletion, so this failure shows that the index entry
  // went along with the original file.
  EXPECT_EQ(run("document_search", {{"source_id", id}, {"ordinal", 1}}).status,
            OutcomeStatus::failed);
}

TEST_F(DeviceArmsTest, ASearchLimitIsHeldToWhatTheModelCanUse) {
  std::string text = "# Liste\n\n";
  // Thirty passages with the word are more than the largest limit admits, so each hit count below
  // is set by the limit and not by a lack of matches.
  for (int i = 0; i < 30; ++i) {
    text +=
        "Eintrag Posten " + std::to_string(i) + "\n\n## Abschnitt " + std::to_string(i) + "\n\n";
  }
  add("Liste.md", text);
  // A term in every passage says nothing and would be dropped.
  add("Notiz.md", "# Notiz\n\nNichts Besonderes hier.");
  // A missing limit, 0 and 2.5 all fall back to 8. A negative whole number is raised to 1 instead,
  // 25 is cut to 20, and 3 stands as given. Zero and -4 therefore end differently: the one counts
  // as no limit given, the other as one that is too small.
  const std::pair<Json, std::size_t> cases[] = {
      {Json::object(), 8},      {Json{{"limit", 0}}, 8},   {Json{{"limit", 2.5}}, 8},
      {Json{{"limit", -4}}, 1}, {Json{{"limit", 25}}, 20}, {Json{{"limit", 3}}, 3},
  };
  for (const auto& [extra, expected] : cases) {
    Json arguments{{"query", "Posten"}};
    // Lays the limit of the case over the fixed query. The empty object leaves the query alone and
    // so tests the default.
    arguments.update(extra);
    const ToolOutcome found = run("document_search", arguments);
    EXPECT_EQ(found.evidence["hits"].size(), expected) << extra.dump() << found.message;
  }
}

TEST_F(DeviceArmsTest, PreferencesAreReadAndOnlyTheTwoAllowedOnesChanged) {
  // An argument the tool does not know is passed over here and changes nothing in the answer.
  const ToolOutcome fresh = run("preferences_read", {{"ignored", true}});
  EXPECT_EQ(fresh.message, "Sprache de, Sprachausgabe an.");
  EXPECT_EQ(fresh.evidence, (Json{{"store", "device"},
                                  {"language", "de"},
                                  {"tts_enabled", true},
                                  {"tts_auto_speak", true},
                                  {"voice_input_enabled", true}}));

  // The setting is stored trimmed, while the message and "value" repeat what was sent. So the
  // message ends in "  en ", and "language" reads "en".
  const ToolOutcome language = run("preferences_write", {{"key", "language"}, {"value", "  en "}});
  ASSERT_EQ(language.status, OutcomeStatus::ok) << language.message;
  EXPECT_EQ(language.message, "language: de →   en .");
  EXPECT_EQ(language.evidence["value"], "  en ");
  EXPECT_EQ(language.evidence["language"], "en");
  EXPECT_EQ(call("get_general_settings")["language"], "en");

  // The tool writes the key with underscores, the settings command reads it as minimizeToTray. The
  // old value is reported as the text "true", the new one as a real boolean.
  const ToolOutcome tray =
      run("preferences_write", {{"key", "minimize_to_tray"}, {"value", " off "}});
  ASSERT_EQ(tray.status, OutcomeStatus::ok) << tray.message;
  EXPECT_EQ(tray.evidence["previous"], "true");
  EXPECT_EQ(tray.evidence["minimize_to_tray"], false);
  EXPECT_EQ(call("get_general_settings")["minimizeToTray"], false);

  // Keys are matched exactly, so a capital letter is enough to fall outside the permitted ones.
  const ToolOutcome refused = run("preferences_write", {{"key", "Language"}, {"value", "de"}});
  EXPECT_EQ(refused.status, OutcomeStatus::failed);
  EXPECT_EQ(refused.message, "„Language“ ist keine Einstellung, die ich ändern darf.");
  // An unclear value asks for input where a forbidden key fails, since a better answer from the
  // user can still settle it.
  const ToolOutcome vague = run("preferences_write", {{"key", "minimize_to_tray"}, {"value", "y"}});
  EXPECT_EQ(vague.status, OutcomeStatus::needs_input);
  EXPECT_EQ(vague.message, "„y“ ist kein Ja oder Nein.");
  EXPECT_EQ(run("preferences_write", {{"key", "language"}, {"value", " "}}).message,
            "Welche Sprache?");
  // Read once more after the refused writes, to show that none of them left a trace.
  EXPECT_EQ(call("get_general_settings")["language"], "en");
  EXPECT_EQ(run("preferences_read", Json::object()).message, "Sprache en, Sprachausgabe an.");
}

TEST(ParseYesNo, GermanAndEnglishWordsInAnyCase) {
  // Case and surrounding blanks do not matter, but the word must be one of the known ones. "y" and
  // the empty text give no answer at all, which a caller must keep apart from a no.
  const std::pair<std::string_view, std::optional<bool>> cases[] = {
      {"JA", true},
      {" off ", false},
      {"1", true},
      {"Nein", false},
      {"EIN", true},
      {"aus", false},
      {"vielleicht", std::nullopt},
      {"y", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [word, answer] : cases) {
    EXPECT_EQ(parse_yes_no(word), answer) << word;
  }
}

}  // namespace
}  // namespace mirevast::agent
