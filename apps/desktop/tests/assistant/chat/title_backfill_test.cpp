// The start-up repair of placeholder titles on a real, migrated database file.

#include "assistant/chat/conversations/title_backfill.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_database.hpp"

namespace mirevast::chat {
namespace {

using testing::TestDatabase;

class TitleBackfill : public ::testing::Test {
 protected:
  // The pool opens the same file that db_ writes through its own handle, so rows inserted by the
  // helpers are seen by the repair. A failed ASSERT here keeps the test body from running with a
  // null pool_.
  void SetUp() override {
    auto opened = db::Pool::open(db_.path(), std::nullopt);
    ASSERT_TRUE(opened) << opened.error().message;
    pool_ = std::move(*opened);
  }

  // The insert leaves title_backfilled to the column's default, which the repair has to read as
  // not yet done. Title and source go into the SQL literal as they are, so pass text without a
  // single quote.
  std::int64_t conversation(std::string_view title, std::string_view source = "auto") {
    db_.exec("INSERT INTO conversations (title, title_source) VALUES ('" + std::string(title) +
             "', '" + std::string(source) + "')");
    // The row id belongs to the connection that inserted, so it is read from the same handle and
    // before message() inserts its own row there.
    return sqlite3_last_insert_rowid(db_.handle());
  }

  void message(std::int64_t conversation_id, std::string_view role, std::string_view content,
               std::string_view input_mode = "text") {
    db_.exec("INSERT INTO messages (conversation_id, role, content, input_mode) VALUES (" +
             std::to_string(conversation_id) + ", '" + std::string(role) + "', '" +
             std::string(content) + "', '" + std::string(input_mode) + "')");
  }

  std::string title(std::int64_t id) {
    return db_.text("SELECT title FROM conversations WHERE id = " + std::to_string(id));
  }

  std::int64_t backfilled(std::int64_t id) {
    return db_.integer("SELECT title_backfilled FROM conversations WHERE id = " +
                       std::to_string(id));
  }

  // Declared before pool_, so the pool is destroyed first and the database it was opened on
  // afterwards.
  TestDatabase db_{testing::migrated_template()};
  std::shared_ptr<db::Pool> pool_;
};

// The assistant's line is passed over and the later question about April is not used. From the
// first user message the greeting, the polite opening and the question mark go, and the rest
// starts with a capital.
TEST_F(TitleBackfill, DerivesPlaceholderFromTheFirstTypedUserMessage) {
  const auto id = conversation("Untitled");
  message(id, "assistant", "Wie kann ich helfen?");
  message(id, "user", "Hallo Mirevast, kannst du bitte meine Rechnungen von März zeigen?");
  message(id, "user", "Und die vom April");

  auto repaired = chat::backfill_auto_titles(*pool_);

  ASSERT_TRUE(repaired) << repaired.error().message;
  EXPECT_EQ(*repaired, 1u);
  EXPECT_EQ(title(id), "Meine Rechnungen von März zeigen");
  EXPECT_EQ(backfilled(id), 1);
}

// Both messages hold nothing but an ellipsis, so there are no words to build a title from. The
// stored input_mode then picks the fallback: "voice" gives "Sprachnachricht", "text" gives
// "Nachricht". Both count as repaired.
TEST_F(TitleBackfill, VoiceInputSetsTheVoiceFlag) {
  const auto voice = conversation("...");
  message(voice, "user", "…", "voice");
  const auto typed = conversation("...");
  message(typed, "user", "…");

  auto repaired = chat::backfill_auto_titles(*pool_);

  ASSERT_TRUE(repaired) << repaired.error().message;
  EXPECT_EQ(*repaired, 2u);
  EXPECT_EQ(title(voice), "Sprachnachricht");
  EXPECT_EQ(title(typed), "Nachricht");
}

TEST_F(TitleBackfill, TitlesWithoutRepairStay) {
  struct Case {
    std::string_view title;
    std::string_view source;
    std::string_view role;  // of the conversation's only message
    // The mark expected after the run: 1 for a row the repair looked at, even if it kept the
    // title, and 0 for one it never selected.
    std::int64_t backfilled;
  };
  const Case cases[] = {
      {"Neue Unterhaltung", "auto", "assistant", 1},  // no user message to derive from
      {"Umsatz 2024", "auto", "user", 1},             // a real title
      {"Untitled", "user", "user", 0},                // typed by the user: never selected
  };
  std::vector<std::int64_t> ids;
  for (const Case& c : cases) {
    ids.push_back(conversation(c.title, c.source));
    message(ids.back(), c.role, "Zeig mir die Rechnungen");
  }

  auto repaired = chat::backfill_auto_titles(*pool_);

  ASSERT_TRUE(repaired) << repaired.error().message;
  // The result counts changed titles, not visited rows: two rows are marked here and the count is
  // still 0.
  EXPECT_EQ(*repaired, 0u);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(title(ids[i]), cases[i].title);
    EXPECT_EQ(backfilled(ids[i]), cases[i].backfilled) << cases[i].title;
  }
}

TEST_F(TitleBackfill, SecondRunSelectsNothing) {
  const auto id = conversation("Untitled");
  message(id, "user", "Zeig mir die Rechnungen");
  ASSERT_TRUE(chat::backfill_auto_titles(*pool_));
  // A placeholder on a marked row is no longer the repair's business.
  db_.exec("UPDATE conversations SET title = 'Untitled' WHERE id = " + std::to_string(id));

  // The row now looks just as it did before the first run except for its mark, so the mark alone
  // keeps it out.
  auto again = chat::backfill_auto_titles(*pool_);

  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(*again, 0u);
  EXPECT_EQ(title(id), "Untitled");
}

TEST_F(TitleBackfill, FailureKeepsEarlierMarksAndLeavesTheRestForLater) {
  const auto real = conversation("Umsatz 2024");
  const auto placeholder = conversation("Untitled");
  // Without the table, reading the messages fails. The real title needs no message and is marked
  // before the run reaches the placeholder, so its mark shows that the failure does not roll back
  // finished rows.
  db_.exec("ALTER TABLE messages RENAME TO messages_elsewhere");

  auto repaired = chat::backfill_auto_titles(*pool_);

  ASSERT_FALSE(repaired);
  // The error text has to name the table, so that the log tells which read failed.
  EXPECT_NE(repaired.error().message.find("messages"), std::string::npos)
      << repaired.error().message;
  EXPECT_EQ(backfilled(real), 1);
  EXPECT_EQ(backfilled(placeholder), 0);
}

}  // namespace
}  // namespace mirevast::chat
