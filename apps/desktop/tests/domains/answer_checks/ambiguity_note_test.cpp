/*
 * Checks the hint added to a reply when the question allows two usual readings, and which replies
 * already count as dealing with that.
 */
#include "domains/answer_checks/ambiguity_note.hpp"

#include <gtest/gtest.h>

namespace mirevast::answer_checks {
namespace {

TEST(AmbiguityNote, TwoReadingsWithoutMissingInputs) {
  EXPECT_EQ(check_answer_ambiguity("Haben wir nächsten Freitag Zeit?", "Ja."),
            "\n\nHinweis: \"der genannte Wochentag\" lässt zwei übliche Lesarten zu — der nächste "
            "Termin dieses Wochentags, also noch in dieser Woche oder derselbe Wochentag in der "
            "kommenden Woche. Beide sind vertretbar und führen zu unterschiedlichen Ergebnissen; "
            "sag mir kurz, welche du meinst, dann rechne ich sie durch.");
}

// Guards against a second hint: the note's own wording has to pass as an acknowledgement, so
// checking an annotated reply again gives nothing.
TEST(AmbiguityNote, AReplyCarryingANoteCountsAsAcknowledged) {
  auto note = check_answer_ambiguity("Haben wir nächsten Freitag Zeit?", "Ja.");
  ASSERT_TRUE(note);
  EXPECT_TRUE(reply_addresses_ambiguity("Ja." + *note));
  EXPECT_EQ(check_answer_ambiguity("Haben wir nächsten Freitag Zeit?", "Ja." + *note),
            std::nullopt);
  // The word in capitals shows that letter case does not matter.
  EXPECT_TRUE(reply_addresses_ambiguity("Das ist der MEDIAN."));
  EXPECT_FALSE(reply_addresses_ambiguity("Das sind 7.000 €."));
}

}  // namespace
}  // namespace mirevast::answer_checks
