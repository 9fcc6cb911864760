// The registry as the domains fill it: entries in the order they are registered, each with the
// group its domain named and its schema read once, operations only for rows with a body, and
// an entry from elsewhere known by nothing but its name.

#include "tools/tool_registry.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace mirevast::tools {
namespace {

ArmResult answer_ok(const ArmInput&) {
  return ok_outcome("ok", Json::object());
}

constexpr ToolSpec kListTool =
    catalogue_entry({"a_list", RiskTier::read}, {"list_a"}, {"Listet.", "Keine.", "Eine Liste."},
                    R"json({"type":"object"})json");
constexpr ToolSpec kWriteTool =
    catalogue_entry({"a_write", RiskTier::medium, "a"}, {"write_a"},
                    {"Schreibt.", "Keine.", "Geschrieben."}, R"json({"type":)json");
constexpr ToolSpec kOtherTool =
    catalogue_entry({"b_read", RiskTier::read}, {"read_b"}, {"Liest.", "Keine.", "Gelesen."},
                    R"json({"type":"object"})json");

constexpr Tool kFirstTools[] = {{kWriteTool, {.arm = answer_ok}}, {kListTool}};
constexpr Tool kSecondTools[] = {{kOtherTool, {.arm = answer_ok}}};

std::vector<std::string_view> registered_names(std::span<const ToolSpec> catalogue) {
  std::vector<std::string_view> names;
  for (const ToolSpec& spec : catalogue) {
    names.push_back(spec.name);
  }
  return names;
}

TEST(ToolRegistry, KeepsTheRegistrationOrderAndEachEntrysGroupAndSchema) {
  ToolRegistry registry;
  registry.add("first", Place::hosted, kFirstTools);
  registry.add("second", Place::device, kSecondTools);

  EXPECT_EQ(registered_names(registry.catalogue()),
            (std::vector<std::string_view>{"a_write", "a_list", "b_read"}));
  const ToolSpec& write = *registry.find_tool("a_write");
  EXPECT_EQ(registry.group_of(write), "first");
  EXPECT_EQ(registry.group_of(*registry.find_tool("b_read")), "second");
  ASSERT_NE(registry.input_schema(write), nullptr);
  EXPECT_FALSE(registry.input_schema(write)->has_value());
  EXPECT_EQ(**registry.input_schema(*registry.find_tool("a_list")), (Json{{"type", "object"}}));

  // Only rows with a body are offered, each at its registration's place.
  ASSERT_EQ(registry.operations().size(), 2u);
  EXPECT_EQ(registry.operations()[0].name, "a_write");
  EXPECT_EQ(registry.operations()[0].place, Place::hosted);
  EXPECT_EQ(registry.operations()[1].name, "b_read");
  EXPECT_EQ(registry.operations()[1].place, Place::device);

  // A copy of an entry is not the registry's, though its name finds the registry's own.
  const ToolSpec copy = write;
  EXPECT_EQ(registry.group_of(copy), "");
  EXPECT_EQ(registry.input_schema(copy), nullptr);
  EXPECT_EQ(registry.find_tool(copy.name), &write);
  EXPECT_EQ(registry.classify_action_risk("a_write"), RiskTier::medium);
  EXPECT_EQ(registry.classify_action_risk("c_unknown"), RiskTier::high);
}

}  // namespace
}  // namespace mirevast::tools
