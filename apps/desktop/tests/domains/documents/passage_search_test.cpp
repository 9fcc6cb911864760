// Passage search on an encrypted live database: which terms are searched, when a search is
// narrowed, which terms are reported as unknown, and that only the account's current, readable
// documents are found.

#include "domains/documents/passage_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/unicode_case.hpp"
#include "db/search_words.hpp"
#include "db/statement.hpp"
#include "domains/documents/archive_rows.hpp"

namespace mirevast::documents {
namespace {

using archive_rows::add_passage;
using archive_rows::add_source;
using Terms = std::vector<std::string>;

// Every case twice: with the word counts current, as the writers of passages leave them, and
// with rows still to be counted, when the index counts itself.
class PassageSearchTest : public ::testing::TestWithParam<bool> {
 protected:
  PassageSearch find(std::string_view question, std::int64_t limit = 10) {
    auto connection = live.pool().acquire();
    EXPECT_TRUE(connection);
    if (GetParam()) {
      EXPECT_TRUE(db::count_due_search_words(connection->get()));
    }
    auto search = find_passages(connection->get(), "local", question, limit);
    EXPECT_TRUE(search) << (search ? "" : describe(search.error()));
    return search ? std::move(*search) : PassageSearch{};
  }

  std::vector<std::string> hit_texts(const PassageSearch& search) {
    std::vector<std::string> texts;
    for (const PassageHit& hit : search.hits) {
      texts.push_back(hit.text);
    }
    return texts;
  }

  // One document "a" with one passage per text.
  void passages(std::initializer_list<std::string_view> texts) {
    add_source(live, {.id = "a", .name = "notiz.txt"});
    std::int64_t ordinal = 0;
    for (std::string_view text : texts) {
      add_passage(live, {.source = "a", .ordinal = ordinal++, .text = text});
    }
  }

  mirevast::testing::LiveDatabase live;
};

TEST_P(PassageSearchTest, NarrowsToTheRarestTermsUntilSomethingIsFound) {
  // kunde 1, vertrag 2, rechnung 3 passages; no passage holds two of them.
  passages({"der kunde", "ein vertrag", "der vertrag", "eine rechnung", "die rechnung",
            "alte rechnung"});
  const PassageSearch search = find("Rechnung Vertrag Kunde");
  EXPECT_EQ(hit_texts(search), Terms{"der kunde"});
  EXPECT_EQ(search.terms, Terms{"kunde"});
  EXPECT_TRUE(search.narrowed);
  EXPECT_TRUE(search.unknown.empty());

  const PassageSearch whole = find("vertrag der");
  EXPECT_EQ(hit_texts(whole), Terms{"der vertrag"});
  EXPECT_EQ(whole.terms, (Terms{"vertrag", "der"}));  // equal counts keep the question's order
  EXPECT_FALSE(whole.narrowed);
}

TEST_P(PassageSearchTest, ATermInEveryPassageIsDroppedFromFourPassagesOn) {
  passages({"vertrag eins", "vertrag zwei", "vertrag drei"});
  EXPECT_EQ(find("vertrag").hits.size(), 3u);
  add_passage(live, {.source = "a", .ordinal = 3, .text = "vertrag vier"});
  const PassageSearch dropped = find("vertrag");
  EXPECT_TRUE(dropped.hits.empty());
  EXPECT_TRUE(dropped.terms.empty());
  EXPECT_EQ(hit_texts(find("vertrag zwei")), Terms{"vertrag zwei"});
}

TEST_P(PassageSearchTest, AbsentTermsOfFourCharactersAreReportedAndKeepNoOtherTermFromItsHits) {
  passages({"vertrag mit frist", "vertrag ohne", "frist allein", "sonstiges"});
  if (!GetParam()) {
    // Without the word counts the forms are not known: nothing is called absent.
    EXPECT_TRUE(find("Orion Vertrag xyz").unknown.empty());
    return;
  }
  const PassageSearch single = find("Orion Vertrag xyz");
  EXPECT_EQ(hit_texts(single), (Terms{"vertrag ohne", "vertrag mit frist"}));
  EXPECT_EQ(single.terms, Terms{"vertrag"});
  EXPECT_EQ(single.unknown, Terms{"orion"});  // xyz is too short to report

  const PassageSearch both = find("Wartung Vertrag Frist Orion");
  EXPECT_EQ(hit_texts(both), Terms{"vertrag mit frist"});
  EXPECT_EQ(both.unknown, (Terms{"wartung", "orion"}));
  EXPECT_FALSE(both.narrowed);

  // Narrowed as any question is, a word without meaning first; the absent word is still named.
  const PassageSearch narrowed = find("wartung ohne allein");
  EXPECT_EQ(hit_texts(narrowed), Terms{"frist allein"});
  EXPECT_EQ(narrowed.terms, Terms{"allein"});
  EXPECT_TRUE(narrowed.narrowed);
  EXPECT_EQ(narrowed.unknown, Terms{"wartung"});

  // An absent word beside words without meaning only searches nothing.
  const PassageSearch alone = find("wartung ohne");
  EXPECT_TRUE(alone.hits.empty());
  EXPECT_EQ(alone.unknown, Terms{"wartung"});
}

TEST_P(PassageSearchTest, OnlyCurrentReadableDocumentsOfTheAccountAreFound) {
  add_source(live, {.id = "v1", .name = "plan.txt"});
  add_source(live, {.id = "v2", .name = "plan.txt", .supersedes = "v1"});
  add_source(live, {.id = "partial", .name = "teil.pdf", .state = "partially_extracted"});
  add_source(live, {.id = "other", .name = "fremd.txt", .scope = "cloud:o2"});
  add_passage(live, {.source = "v1", .text = "alter wartungsplan"});
  add_passage(live, {.source = "v2", .text = "neuer wartungsplan"});
  add_passage(live, {.source = "partial", .text = "wartungsplan seite eins"});
  add_passage(live, {.source = "partial", .ordinal = 1, .text = "seite zwei"});
  add_passage(live, {.source = "other", .text = "wartungsplan fremd geheim"});
  for (std::string_view state :
       {"received", "stored", "damaged", "failed", "unsupported", "needs_text_recognition"}) {
    add_source(live, {.id = state, .name = "x.txt", .state = state});
    add_passage(live, {.source = state, .text = "wartungsplan " + std::string(state)});
  }
  std::vector<std::string> found;
  for (const PassageHit& hit : find("wartungsplan").hits) {
    found.push_back(hit.source_id);
  }
  std::ranges::sort(found);
  EXPECT_EQ(found, (Terms{"partial", "v2"}));

  // The superseded version still counts: "alter" is known, so nothing is reported unknown.
  const PassageSearch old = find("alter");
  EXPECT_TRUE(old.hits.empty());
  EXPECT_EQ(old.terms, Terms{"alter"});
  // Another account's words are unknown here.
  EXPECT_EQ(find("geheim").unknown, GetParam() ? Terms{"geheim"} : Terms{});
}

// The other accounts' rows are filtered out by what they are while they are the fewer, by the
// account's own mark once they are the more: either way none is found.
TEST_P(PassageSearchTest, AnotherAccountWithMoreRowsIsNotFoundEither) {
  add_source(live, {.id = "mine", .name = "eigen.txt"});
  add_source(live, {.id = "other", .name = "fremd.txt", .scope = "cloud:o2"});
  add_passage(live, {.source = "mine", .text = "wartungsplan eigen"});
  for (std::int64_t ordinal = 0; ordinal < 3; ++ordinal) {
    add_passage(live, {.source = "other", .ordinal = ordinal, .text = "wartungsplan fremd"});
  }
  EXPECT_EQ(hit_texts(find("wartungsplan")), Terms{"wartungsplan eigen"});
  EXPECT_TRUE(find("fremd").hits.empty());
}

// Every row of the account carries its owner token in a column of its own; a word spelt like
// it is still found only where a passage or its heading holds it.
TEST_P(PassageSearchTest, AWordSpeltLikeTheAccountsOwnerTokenIsFoundOnlyInTheText) {
  passages({"vertrag x6c6f63616c", "vertrag", "vertrag kunde", "kunde"});
  EXPECT_EQ(hit_texts(find("Vertrag x6c6f63616c")), Terms{"vertrag x6c6f63616c"});
}

TEST_P(PassageSearchTest, FileNameAndHeadingAreSearchedAndWeighedBelowTheText) {
  add_source(live, {.id = "named", .name = "Orion.md"});
  add_source(live, {.id = "plain", .name = "notiz.md"});
  add_source(live, {.id = "filler", .name = "leer.md"});
  add_passage(live, {.source = "named", .text = "etwas anderes", .heading = "Projekt Orion"});
  add_passage(live, {.source = "plain", .text = "orion steht hier"});
  add_passage(live, {.source = "filler", .text = "nichts"});
  add_passage(live, {.source = "filler", .ordinal = 1, .text = "gar nichts"});
  const PassageSearch search = find("orion");
  ASSERT_EQ(search.hits.size(), 2u);
  EXPECT_EQ(search.hits[0].source_id, "plain");
  EXPECT_EQ(search.hits[1].source_id, "named");
  EXPECT_EQ(search.hits[1].heading, "Projekt Orion");
  EXPECT_EQ(find("projekt").hits.size(), 1u);
  EXPECT_EQ(find("orion", 1).hits.size(), 1u);
}

TEST_P(PassageSearchTest, HitsCarryTheirDocumentAndWhetherTheTextWasRecognised) {
  add_source(live, {.id = "scan", .name = "scan.pdf", .received_at = "2024-02-03 04:05:06"});
  add_passage(live, {.source = "scan",
                     .ordinal = 2,
                     .text = "erkannt beleg",
                     .page = 3,
                     .extractor = "mirevast-ocr"});
  add_passage(live, {.source = "scan", .ordinal = 3, .text = "gelesen beleg"});
  add_passage(
      live, {.source = "scan", .ordinal = 4, .text = "fremd beleg", .extractor = "mirevast-text"});
  add_passage(live, {.source = "scan", .ordinal = 5, .text = "noch etwas"});
  const PassageSearch search = find("erkannt");
  ASSERT_EQ(search.hits.size(), 1u);
  EXPECT_EQ(passage_hit_json(search.hits[0]).dump(),
            R"({"sourceId":"scan","originalFilename":"scan.pdf","mediaType":"text/plain",)"
            R"("ordinal":2,"heading":null,"page":3,"text":"erkannt beleg",)"
            R"("receivedAt":"2024-02-03 04:05:06","recognised":true})");
  EXPECT_FALSE(find("gelesen").hits.at(0).recognised);
  EXPECT_FALSE(find("fremd").hits.at(0).recognised);
}

// A search answered from the postings the connection keeps finds the hits of the index's own
// walk, in its order, ties by passage included; a transaction holding the write lock gets the
// walk. Passages of one length tie for "vertrag".
TEST_P(PassageSearchTest, KeptPostingsFindWhatTheIndexWalkFinds) {
  add_source(live, {.id = "a", .name = "notiz.txt"});
  add_source(live, {.id = "old", .name = "alt.txt"});
  add_source(live, {.id = "new", .name = "alt.txt", .supersedes = "old"});
  add_source(live, {.id = "other", .name = "fremd.txt", .scope = "cloud:o2"});
  for (std::int64_t ordinal = 0; ordinal < 40; ++ordinal) {
    const std::string n = std::to_string(ordinal);
    add_passage(live, {.source = "a",
                       .ordinal = ordinal,
                       .text = ordinal % 3 == 0 ? "vertrag frist w" + n : "vertrag w" + n});
    add_passage(live, {.source = ordinal % 2 == 0 ? "old" : "other",
                       .ordinal = ordinal,
                       .text = "vertrag frist kunde w" + n});
  }
  add_passage(live, {.source = "new", .text = "kunde vertrag frist vertrag"});
  for (const std::string_view question :
       {"Vertrag", "Vertrag Frist", "Frist Kunde", "Vertrag w7", "Kunde", "w12 w13", "fehlt"}) {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    if (GetParam()) {
      ASSERT_TRUE(db::count_due_search_words(connection->get()));
    }
    const auto kept = find_passages(connection->get(), "local", question, 5);
    ASSERT_TRUE(db::execute_script(connection->get(), "BEGIN IMMEDIATE"));
    const auto walked = find_passages(connection->get(), "local", question, 5);
    ASSERT_TRUE(db::execute_script(connection->get(), "ROLLBACK"));
    ASSERT_TRUE(kept && walked) << question;
    EXPECT_EQ(hit_texts(*kept), hit_texts(*walked)) << question;
    EXPECT_EQ(kept->terms, walked->terms) << question;
  }
}

TEST_P(PassageSearchTest, NothingToSearchGivesTheEmptyOutcome) {
  const std::string empty = R"({"hits":[],"terms":[],"narrowed":false,"unknown":[]})";
  EXPECT_EQ(passage_search_json(find("Vertrag")).dump(), empty);  // no passage indexed yet
  passages({"vertrag"});
  for (std::string_view question : {"", "?!", "was wie wo", "a b c"}) {
    EXPECT_EQ(passage_search_json(find(question)).dump(), empty) << question;
  }
}

// Word forms are looked up in the word counts, which the writers of passages leave current.
class WordFormSearchTest : public PassageSearchTest {
 protected:
  void SetUp() override {
    passages({"Grünwald liefert Schnittrosen zu 0,62 € je Stück.", "Tulpenbunde ab 4,10 €.",
              "Eine Rose allein.", "Rosen und Nelken.", "Rostschutz für das Tor."});
  }
};

TEST_P(WordFormSearchTest, AWordFindsItsFormsAndCompoundsAfterItsExactMatches) {
  const struct {
    std::string_view question;
    Terms texts;
  } cases[] = {
      {"Rosen",
       {"Rosen und Nelken.", "Eine Rose allein.",
        "Grünwald liefert Schnittrosen zu 0,62 € je Stück."}},
      {"Tulpen", {"Tulpenbunde ab 4,10 €."}},
      {"Schnittrose", {"Grünwald liefert Schnittrosen zu 0,62 € je Stück."}},
      {"Schnittrose Grünwald", {"Grünwald liefert Schnittrosen zu 0,62 € je Stück."}},
      {"Rose",
       {"Eine Rose allein.", "Rosen und Nelken.",
        "Grünwald liefert Schnittrosen zu 0,62 € je Stück."}},
  };
  for (const auto& [question, texts] : cases) {
    const PassageSearch search = find(question);
    EXPECT_EQ(hit_texts(search), texts) << question;
    EXPECT_TRUE(search.unknown.empty()) << question;
    EXPECT_FALSE(search.narrowed) << question;
  }
}

TEST_P(WordFormSearchTest, OnlyMeaningfulWordsAbsentInEveryFormAreUnknown) {
  const PassageSearch price = find("Was kostet eine Schnittrose bei Grünwald?");
  EXPECT_EQ(hit_texts(price), Terms{"Grünwald liefert Schnittrosen zu 0,62 € je Stück."});
  EXPECT_TRUE(price.unknown.empty());

  const PassageSearch absent = find("Was kostet eine Orchidee bei Grünwald?");
  EXPECT_EQ(hit_texts(absent), Terms{"Grünwald liefert Schnittrosen zu 0,62 € je Stück."});
  EXPECT_EQ(absent.unknown, Terms{"orchidee"});
}

// A compound's part is found while a passage holds the compound, and once its last passage is
// gone nothing of it is left to find; a new word after it is found by its own letters.
TEST_P(WordFormSearchTest, AGoneCompoundLeavesNoPartBehind) {
  add_passage(live, {.source = "a", .ordinal = 5, .text = "Die Stromrechnung kommt im März."});
  EXPECT_EQ(hit_texts(find("Rechnung")), Terms{"Die Stromrechnung kommt im März."});
  live.exec("DELETE FROM source_passages WHERE source_id = 'a' AND ordinal = 5");
  const PassageSearch gone = find("Rechnung");
  EXPECT_TRUE(gone.hits.empty());
  EXPECT_EQ(gone.unknown, Terms{"rechnung"});
  EXPECT_EQ(live.integer("SELECT count(*) FROM source_search_form_parts WHERE "
                         "source_search_form_parts MATCH '\"rechnung\"'"),
            0);
  add_passage(live, {.source = "a", .ordinal = 6, .text = "Die Gasabrechnung kommt im Mai."});
  EXPECT_EQ(hit_texts(find("Abrechnung")), Terms{"Die Gasabrechnung kommt im Mai."});
}

// German text as people type about it: umlauts as ae, oe and ue, compounds solid or hyphenated,
// and words that merely end or begin like another.
class GermanSpellingSearchTest : public PassageSearchTest {
 protected:
  void SetUp() override {
    passages({"Die Bildschirmgröße lässt sich einstellen.",
              "Der Schlüssel liegt in der Schlüsseldatei.",
              "Eine Änderung der Einträge wird protokolliert.",
              "Die Prüfsumme wird standardmäßig berechnet.",
              "Befehle ausführen, wie die crontab-Datei sie nennt.",
              "Die Aufzeichnung von Makros unter Kontrolle des Standards.",
              "Andere Programme sind separat fehlgeschlagen.",
              "Eine ausführliche Wiederherstellung versuchen.", "Mit mutt lesen und Pakete bauen.",
              "Das Passwort steht in der Datei.", "Andere Passwort-Regeln gelten hier nicht.",
              "Das ist mein Rechner.",
              "Mit passwd ändern Sie Ihr Passwort, wie es die Datei verlangt."});
  }
};

TEST_P(GermanSpellingSearchTest, UmlautsTypedAsTwoLettersAndCompoundsTypedSolidAreFound) {
  const struct {
    std::string_view question;
    std::string_view first;
  } cases[] = {
      {"Groesse", "Die Bildschirmgröße lässt sich einstellen."},
      {"Grösse", "Die Bildschirmgröße lässt sich einstellen."},
      {"Schluessel", "Der Schlüssel liegt in der Schlüsseldatei."},
      {"Aenderung", "Eine Änderung der Einträge wird protokolliert."},
      {"Eintraege", "Eine Änderung der Einträge wird protokolliert."},
      {"standardmaessig", "Die Prüfsumme wird standardmäßig berechnet."},
      {"Pruefsumme", "Die Prüfsumme wird standardmäßig berechnet."},
      {"ausfuehren", "Befehle ausführen, wie die crontab-Datei sie nennt."},
      {"Crontabdatei", "Befehle ausführen, wie die crontab-Datei sie nennt."},
      {"Schlüssel-Datei", "Der Schlüssel liegt in der Schlüsseldatei."},
  };
  for (const auto& [question, first] : cases) {
    const PassageSearch search = find(question);
    EXPECT_TRUE(search.unknown.empty()) << question;
    ASSERT_FALSE(search.hits.empty()) << question;
    EXPECT_EQ(search.hits.front().text, first) << question;
  }
}

// A word that only ends or begins like another, or that the stemmer joins with another word,
// finds nothing and is named as absent.
// Such a word finds nothing; it is named absent only where no word of the texts even looks like
// a form or a compound of it ("Stand" and "Standards", "Uhren" and "ausführen").
TEST_P(GermanSpellingSearchTest, WordsThatOnlyLookLikePartsOfOthersAreAbsent) {
  const struct {
    std::string_view question;
    bool named;
  } cases[] = {{"Rosen", true},   {"Raten", true},  {"Rolle", false},    {"Stand", false},
               {"Lage", false},   {"Uhren", false}, {"erstelle", false}, {"suchst", false},
               {"Mutter", false}, {"Bauer", false}};
  for (const auto& [question, named] : cases) {
    const PassageSearch search = find(question);
    EXPECT_EQ(hit_texts(search), Terms{}) << question;
    EXPECT_EQ(search.unknown, named ? Terms{base::to_lower(question)} : Terms{}) << question;
  }
  // "ändere" is a form of "ändern", not "andere".
  EXPECT_EQ(hit_texts(find("ändere")),
            Terms{"Mit passwd ändern Sie Ihr Passwort, wie es die Datei verlangt."});
}

// Narrowing drops the words without meaning and keeps the forms of the others.
TEST_P(GermanSpellingSearchTest, ANarrowedQuestionKeepsTheFormsOfItsWords) {
  const PassageSearch search = find("Wie ändere ich mein Passwort?");
  ASSERT_FALSE(search.hits.empty());
  EXPECT_EQ(search.hits.front().text,
            "Mit passwd ändern Sie Ihr Passwort, wie es die Datei verlangt.");
  EXPECT_EQ(search.terms, (Terms{"ändere", "passwort"}));
  EXPECT_TRUE(search.narrowed);
}

INSTANTIATE_TEST_SUITE_P(Documents, GermanSpellingSearchTest, ::testing::Values(true),
                         [](const auto&) { return "Counted"; });

INSTANTIATE_TEST_SUITE_P(Documents, WordFormSearchTest, ::testing::Values(true),
                         [](const auto&) { return "Counted"; });

INSTANTIATE_TEST_SUITE_P(Documents, PassageSearchTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Counted" : "Uncounted"; });

}  // namespace
}  // namespace mirevast::documents
