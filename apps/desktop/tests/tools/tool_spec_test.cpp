// A catalogue entry as a domain writes it: each row's parts land in their own fields, a tool
// writes exactly when its risk is above a read, and name lists read one name per blank.

#include "tools/tool_spec.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace mirevast::tools {
namespace {

// Walks the list with its own iterators, so comparing the result checks the order and number of
// names as well as their text.
std::vector<std::string_view> names_of(NameList list) {
  return {list.begin(), list.end()};
}

TEST(ToolSpec, AnEntryWrittenAsRowsHoldsEachPartInItsField) {
  // Being constexpr, the entry is built by the compiler, so a catalogue_entry that cannot run at
  // compile time breaks the build here.
  constexpr ToolSpec spec =
      catalogue_entry({"lead_update", RiskTier::medium, "networking growth"},
                      {"update_lead", "update_cloud_lead", "list_leads"},
                      {"Ändert einen Kontakt.", "Der Kontakt existiert.", "Der neue Stand ist da."},
                      R"json({"type":"object"})json");
  EXPECT_EQ(spec.name, "lead_update");
  EXPECT_EQ(spec.risk, RiskTier::medium);
  // No row states this flag; it follows from the medium risk.
  EXPECT_TRUE(spec.writes);
  EXPECT_EQ(names_of(spec.domains), (std::vector<std::string_view>{"networking", "growth"}));
  // The second row is read by position: the first name is the local command, the second the cloud
  // command, and what follows is related commands.
  EXPECT_EQ(spec.local_command, "update_lead");
  EXPECT_EQ(spec.cloud_command, "update_cloud_lead");
  EXPECT_EQ(names_of(spec.related_commands), (std::vector<std::string_view>{"list_leads"}));
  EXPECT_EQ(spec.description, "Ändert einen Kontakt.");
  EXPECT_EQ(spec.precondition, "Der Kontakt existiert.");
  EXPECT_EQ(spec.result, "Der neue Stand ist da.");
  EXPECT_EQ(spec.input_schema, R"json({"type":"object"})json");

  // The shortest entry leaves out the domains and gives one command. The parts left out must read
  // as empty, and the read tier must leave writes false.
  constexpr ToolSpec read =
      catalogue_entry({"lead_search", RiskTier::read}, {"search_leads"},
                      {"Sucht.", "Keine.", "Treffer."}, R"json({"type":"object"})json");
  EXPECT_FALSE(read.writes);
  EXPECT_TRUE(read.domains.empty());
  EXPECT_TRUE(read.cloud_command.empty());
  EXPECT_TRUE(read.related_commands.empty());
}

TEST(ToolSpec, ANameListReadsOneNamePerBlankInOrder) {
  const struct {
    const char* text;
    std::vector<std::string_view> names;
  } cases[] = {
      {"", {}},
      {"invoices", {"invoices"}},
      {"invoices payouts banking commerce", {"invoices", "payouts", "banking", "commerce"}},
  };
  for (const auto& c : cases) {
    // The list is made straight from the text, as the string literals in an entry's rows are.
    const NameList list = c.text;
    EXPECT_EQ(names_of(list), c.names) << c.text;
    EXPECT_EQ(list.empty(), c.names.empty()) << c.text;
    // The empty text has no first name, and front() on the empty expected vector would be
    // undefined.
    if (!c.names.empty()) {
      EXPECT_EQ(list.front(), c.names.front()) << c.text;
    }
  }
}

}  // namespace
}  // namespace mirevast::tools
