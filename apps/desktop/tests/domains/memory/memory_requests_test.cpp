// The recognisers of memory requests in chat: forget, remember, correct and classify, on the
// messages the user actually writes.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "domains/memory/forget/memory_forget_request.hpp"
#include "domains/memory/memory_correction.hpp"
#include "domains/memory/memory_statement.hpp"

namespace mirevast::memory {
namespace {

using Answer = std::optional<std::string_view>;

// A negated request must not come out as a forget request, wherever the negation stands: "nie"
// before the object and "nicht" at the end both give no subject. The verb has to be a word of its
// own, so the flower name "Vergissmeinnicht" is ignored.
TEST(MemoryRequests, ForgetRequestsAndTheirSubject) {
  const struct {
    std::string_view message;
    // The subject comes without the polite words and the closing mark: "Vergiss doch mal meine
    // Telefonnummer!" leaves "meine Telefonnummer". Pronouns such as "it" or "das" name nothing
    // and give nullopt.
    Answer subject;
  } cases[] = {
      {"Vergiss bitte meine alte Adresse.", "meine alte Adresse"},
      {"Vergiss doch mal meine Telefonnummer!", "meine Telefonnummer"},
      {"forget about my dentist appointment", "my dentist appointment"},
      {"Lösche aus deinem Gehirn: Kaffee", "Kaffee"},
      {"vergiss nie meinen Geburtstag", std::nullopt},
      {"Vergiss die Nummer", std::nullopt},
      {"Vergiss meine Adresse", std::nullopt},
      {"Vergiss es nicht!", std::nullopt},
      {"Vergiss den Termin nicht", std::nullopt},
      {"forget it", std::nullopt},
      {"Vergiss das!", std::nullopt},
      {"Vergiss nicht, dass ich morgen frei habe", std::nullopt},
      {"Vergissmeinnicht pflanzen", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    // Compares optionals, so an empty subject would not pass for a missing one.
    EXPECT_EQ(parse_memory_correction(c.message), c.subject) << c.message;
  }
}

TEST(MemoryRequests, RememberRequestsAndTheirStatement) {
  // "Vergiss nicht, dass ich morgen frei habe" runs through three recognisers in this suite: it is
  // a statement here, but neither a forget request nor a correction. Changing one of them can make
  // two claim the same message.
  const struct {
    std::string_view message;
    // The statement may stand before the request, as in "Freitags gehe ich früher, vergiss das
    // nicht!". A full stop at its end is kept, unlike in a forget subject. A request with nothing
    // to remember gives nullopt.
    Answer statement;
  } cases[] = {
      {"Merk dir: ab Montag arbeite ich im Homeoffice", "Montag arbeite ich im Homeoffice"},
      {"Merke dir, dass mein Steuerberater Herr Klein heißt",
       "mein Steuerberater Herr Klein heißt"},
      {"Vergiss nicht, dass ich freitags früher gehe.", "ich freitags früher gehe."},
      {"Freitags gehe ich früher, vergiss das nicht!", "Freitags gehe ich früher"},
      {"Vergiss nicht, dass ich morgen frei habe", "ich morgen frei habe"},
      {"merke dir", std::nullopt},
      {"Merkzettel anlegen", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extract_memory_statement(c.message), c.statement) << c.message;
  }
}

TEST(MemoryRequests, StatementTypes) {
  // The outer spaces go, the full stop stays.
  EXPECT_EQ(classify_memory_statement("  Ich bevorzuge Tee. "),
            (std::pair<std::string_view, std::string_view>{"preference", "Ich bevorzuge Tee."}));
  EXPECT_EQ(classify_memory_statement("Korrektur: es ist Montag")->first, "correction");
  EXPECT_EQ(classify_memory_statement("So mache ich das immer: erst Mails")->first, "workflow");
  // "trinke" states a fact without any sign of a type, whereas "bevorzuge" above marks a
  // preference.
  EXPECT_FALSE(classify_memory_statement("Ich trinke Tee"));
}

// A readable form of a correction, so that one table covers every case.
std::string describe_request(const std::optional<MemoryCorrection>& correction) {
  if (!correction) {
    return "none";
  }
  // Marks whether the correction was flagged as explicit, which the table checks along with the
  // words.
  const auto flag = correction->explicit_request ? " explicit" : "";
  if (const auto* r = std::get_if<MemoryCorrection::Replace>(&correction->change)) {
    return "replace[" + r->old_words + "|" + r->new_words + "]" + flag;
  }
  if (const auto* r = std::get_if<MemoryCorrection::Relation>(&correction->change)) {
    return "relation[" + r->subject + "|" + r->relation + "|" + r->value + "]" + flag;
  }
  // std::get throws if the variant holds anything else, so a new kind of change needs its own
  // branch before this line.
  return "statement[" + std::get<MemoryCorrection::Statement>(correction->change).text + "]" + flag;
}

// The kind of change and the explicit flag are separate: "Ersetze Berlin durch Hamburg." is a full
// replacement without the flag, and putting "Merk dir:" in front does not add it, while
// "Korrektur:", "heißt jetzt" and a leading "Ab jetzt" do.
TEST(MemoryRequests, Corrections) {
  const struct {
    std::string_view message;
    // "none" covers several near misses. "ab jetzt" and "Ersetze Berlin" lack the new content, and
    // "Korrektur: ja" says too little, though "ab jetzt kürzer" is enough. Questions are refused
    // even when they contain "heißt" and "ab jetzt". "HEISST" is not taken for "heißt".
    std::string_view expected;
  } cases[] = {
      {"Ersetze Berlin durch Hamburg.", "replace[Berlin|Hamburg]"},
      {"Korrektur: ändere meinen Tarif zu Premium mit Jahresrabatt",
       "replace[meinen Tarif zu Premium|Jahresrabatt] explicit"},
      {"Merk dir: ersetze Berlin durch Hamburg", "replace[Berlin|Hamburg]"},
      {"Mein Hund heißt jetzt Bello!", "relation[Mein Hund|heißt|Bello] explicit"},
      {"Ab jetzt trinke ich morgens Tee", "statement[Ab jetzt trinke ich morgens Tee] explicit"},
      {"ab jetzt kürzer", "statement[ab jetzt kürzer] explicit"},
      {"Korrektur: ich wohne in Hamburg", "statement[ich wohne in Hamburg] explicit"},
      {"ab jetzt", "none"},
      {"Korrektur: ja", "none"},
      {"Wie heißt mein Hund jetzt?", "none"},
      {"Was heißt ab jetzt mein Hund", "none"},
      {"Ersetze Berlin", "none"},
      {"Mein Hund HEISST JETZT Bello", "none"},
      {"Vergiss bitte meine alte Adresse.", "none"},
      {"Vergiss nicht, dass ich morgen frei habe", "none"},
      {" ", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe_request(detect_memory_correction(c.message)), c.expected) << c.message;
  }
}

}  // namespace
}  // namespace mirevast::memory
