// The settings table's two operations and the one-transaction write of a whole section.

#include "db/settings_store.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Each test works on its own database made from the migrated template and calls the settings
// functions on its raw handle. A read answers in two layers: the outer result tells whether the
// query succeeded, the inner optional whether the key has a row. Where the stored state itself
// matters, it is checked by direct SQL instead of by get_setting.
TEST(SettingsStore, ReadsNoneForAKeyNeverWritten) {
  TestDatabase db(migrated_template());
  auto value = get_setting(db.handle(), "never_written");
  ASSERT_TRUE(value) << value.error().message;
  EXPECT_FALSE(*value);
}

TEST(SettingsStore, WritingAKeyTwiceLeavesOneRowWithTheSecondValue) {
  TestDatabase db(migrated_template());
  ASSERT_TRUE(put_setting(db.handle(), "language", "de"));
  // An empty string is a real value and must stay distinct from the empty optional of a missing
  // key.
  ASSERT_TRUE(put_setting(db.handle(), "language", ""));
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM settings WHERE key = 'language'"), 1);
  auto value = get_setting(db.handle(), "language");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, std::optional<std::string>(""));
}

TEST(SettingsStore, KeysAndValuesAreBoundNotSpliced) {
  TestDatabase db(migrated_template());
  // Spliced into SQL, the quote would end the literal; bound, the string comes back unchanged,
  // both as value and as key.
  const std::string tricky = "x'); DELETE FROM settings; --";
  ASSERT_TRUE(put_setting(db.handle(), "tts_speed", tricky));
  ASSERT_TRUE(put_setting(db.handle(), tricky, "1"));
  EXPECT_EQ(get_setting(db.handle(), "tts_speed").value(), std::optional<std::string>(tricky));
  EXPECT_EQ(get_setting(db.handle(), tricky).value(), std::optional<std::string>("1"));
}

TEST(SettingsStore, AFailingRowLeavesTheWholeSectionUnchanged) {
  TestDatabase db(migrated_template());
  ASSERT_TRUE(put_setting(db.handle(), "first", "old"));
  // The trigger refuses 'fifth' alone, which stands last in the list, so the failure comes after
  // four acceptable rows.
  db.exec(
      "CREATE TRIGGER refuse_fifth BEFORE INSERT ON settings WHEN NEW.key = 'fifth' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const std::vector<SettingRow> rows = {
      {"first", "new"}, {"second", "2"}, {"third", "3"}, {"fourth", "4"}, {"fifth", "5"}};
  auto written = put_settings(db.handle(), rows);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().message.find("refused"), std::string::npos);
  // 'first' existed before, so undoing the write means its old value returns, while the new keys
  // must vanish.
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'first'"), "old");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM settings WHERE key IN ('second', 'third', 'fourth')"),
            0);
  // The connection is usable again: no transaction was left open.
  EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
  EXPECT_TRUE(put_settings(db.handle(), std::vector<SettingRow>{{"second", "2"}}));
}

}  // namespace
}  // namespace mirevast::db
