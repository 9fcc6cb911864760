/*
 * Checks how a dialog's JSON arguments become typed options or a German refusal. The readers
 * return either the options or the error text, so the tests settle which of the two they hold
 * before looking at the fields. The last test covers the step from a bare extension to a file
 * pattern.
 */
#include <gtest/gtest.h>

#include "shell/desktop/dialog_options.hpp"

namespace mirevast::shell {
namespace {

TEST(DialogOptions, ReadsTheWrappedAndTheBareForm) {
  Json options = {{"title", "Backup speichern"},
                  {"defaultPath", "mirevast-backup-2026-12-16.mrvs"},
                  {"filters", {{{"name", "Mirevast Backup"}, {"extensions", {"mrvs", ".MRVS"}}}}},
                  {"multiple", true},
                  {"directory", false}};
  // Both shapes must read alike: the options under an "options" key, and the same object passed as
  // the arguments themselves.
  for (const Json& args : {Json{{"options", options}}, options}) {
    auto read = read_file_dialog_options(args);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->title, "Backup speichern");
    EXPECT_EQ(read->default_path, "mirevast-backup-2026-12-16.mrvs");
    ASSERT_EQ(read->filters.size(), 1u);
    EXPECT_EQ(read->filters[0].name, "Mirevast Backup");
    // The leading dot of ".MRVS" is dropped but its capitals stay, and it is not merged with
    // "mrvs".
    EXPECT_EQ(read->filters[0].extensions, (std::vector<std::string>{"mrvs", "MRVS"}));
    EXPECT_TRUE(read->multiple);
    EXPECT_FALSE(read->directory);
  }
  // A null path counts as not given, whereas a value of another type, such as true below, is
  // refused.
  auto empty = read_file_dialog_options(Json{{"options", {{"defaultPath", nullptr}}}});
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->default_path);
  EXPECT_TRUE(empty->filters.empty());
}

TEST(DialogOptions, RefusesMalformedOptionsWithAGermanText) {
  struct Case {
    Json options;
    // Compared whole, so rewording a refusal means changing it here too.
    std::string text;
  };
  const Case cases[] = {
      {{{"title", 3}}, "Die Dialog-Option title muss ein Text sein."},
      {{{"defaultPath", true}}, "Die Dialog-Option defaultPath muss ein Text sein."},
      {{{"multiple", "ja"}}, "Die Dialog-Option multiple muss wahr oder falsch sein."},
      {{{"filters", "csv"}}, "Die Dialog-Option filters muss eine Liste sein."},
      {{{"filters", {{{"name", "Kalender"}}}}},
       "Ein Dateifilter braucht einen Namen und eine Liste von Dateiendungen."},
      {{{"filters", {{{"name", "Kalender"}, {"extensions", {"ics", 4}}}}}},
       "Ein Dateifilter braucht einen Namen und eine Liste von Dateiendungen."},
      // A glob in an extension would let the filter show more than it names.
      {{{"filters", {{{"name", "x"}, {"extensions", {"*.exe"}}}}}},
       "Die Dateiendung \"*.exe\" ist ungültig."},
      {{{"filters", {{{"name", "x"}, {"extensions", {"../a"}}}}}},
       "Die Dateiendung \"../a\" ist ungültig."},
      {{{"filters", {{{"name", "x"}, {"extensions", {""}}}}}},
       "Die Dateiendung \"\" ist ungültig."},
  };
  for (const Case& c : cases) {
    auto read = read_file_dialog_options(Json{{"options", c.options}});
    // The cases share these lines; the dumped options tell which one failed.
    ASSERT_FALSE(read) << c.options.dump();
    EXPECT_EQ(read.error(), c.text) << c.options.dump();
  }
}

TEST(DialogOptions, ReadsMessagesAndRefusesUnknownKinds) {
  auto read = read_message_dialog_options(
      Json{{"message", "Gespeichert."}, {"title", "Mirevast"}, {"kind", "warning"}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->message, "Gespeichert.");
  EXPECT_EQ(read->kind, MessageKind::warning);
  EXPECT_FALSE(read->ok_label);
  EXPECT_EQ(read_message_dialog_options(Json::object()).error(), "Die Meldung braucht einen Text.");
  // The message is present here, so the kind alone causes the refusal.
  EXPECT_EQ(read_message_dialog_options(Json{{"message", "x"}, {"kind", "fatal"}}).error(),
            "Die Art der Meldung muss info, warning oder error sein.");
}

TEST(DialogOptions, ExtensionPatternsIgnoreLetterCase) {
  EXPECT_EQ(extension_pattern("mrvs"), "*.[mM][rR][vV][sS]");
  // Dots and digits have no case and stay outside brackets.
  EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_pattern("7z"), "*.7[zZ]");
  // A lone star gets no "*." in front, which would leave out names without a dot.
  EXPECT_EQ(extension_pattern("*"), "*");
}

}  // namespace
}  // namespace mirevast::shell
