// The golden list of every command the front end may call (commands/command_list.inc), with its
// kind, owning subsystem and whether it streams. Every registered command must appear there
// exactly as listed.

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <set>
#include <string_view>

#include "app/all_commands.hpp"
#include "commands/registry.hpp"

namespace mirevast::commands {
namespace {

struct GoldenCommand {
  std::string_view name;
  Kind kind;
  Subsystem owner;
  bool streams;
};

// Each line of the list expands to one initializer. The name is turned into a string, while kind
// and owner become enumerators, so a misspelt one stops the build.
constexpr GoldenCommand kGolden[] = {
#define MIREVAST_COMMAND(name, kind, owner, streams) {#name, Kind::kind, Subsystem::owner, streams},
#include "commands/command_list.inc"
#undef MIREVAST_COMMAND
};

// Returns a pointer into the constant table, or null for a name that is not listed.
const GoldenCommand* find_golden(std::string_view name) {
  for (const auto& g : kGolden) {
    if (g.name == name) {
      return &g;
    }
  }
  return nullptr;
}

TEST(CommandTable, GoldenListIsWellFormed) {
  // The totals are pinned by hand: a command added to the list must also change this number, and
  // the sync or no-data count below if it is of that kind.
  EXPECT_EQ(std::size(kGolden), 373u);
  std::set<std::string_view> names;
  std::size_t sync = 0;
  std::size_t no_data = 0;
  for (const auto& g : kGolden) {
    // insert reports false for a name already in the set, which is how a duplicate shows up.
    EXPECT_TRUE(names.insert(g.name).second) << g.name;
    EXPECT_GE(g.name.size(), kShortestName);
    EXPECT_LE(g.name.size(), kLongestName);
    sync += g.kind == Kind::sync;
    no_data += g.kind == Kind::async_no_data;
  }
  EXPECT_EQ(sync, 18u);
  EXPECT_EQ(no_data, 10u);
}

TEST(CommandTable, EveryRegisteredCommandIsInTheGoldenList) {
  CommandRegistry registry;
  app::register_all_commands(registry);
  std::set<std::string_view> registered;
  for (const CommandSpec* spec : registry.all()) {
    registered.insert(spec->name);
    const GoldenCommand* golden = find_golden(spec->name);
    // Stops the test here, because the entry is dereferenced in the next checks.
    ASSERT_NE(golden, nullptr) << spec->name << " is not a command of the table";
    EXPECT_EQ(spec->kind, golden->kind) << spec->name;
    EXPECT_EQ(spec->owner, golden->owner) << spec->name;
    EXPECT_EQ(spec->streams, golden->streams) << spec->name;
  }
  // The check runs one way only. A listed command that is not registered is printed and counted
  // but does not fail the test.
  std::size_t missing = 0;
  std::cout << "commands not registered yet:";
  for (const auto& g : kGolden) {
    if (!registered.contains(g.name)) {
      std::cout << ' ' << g.name;
      ++missing;
    }
  }
  std::cout << "\n"
            << registered.size() << " of 365 commands registered, " << missing << " to come\n";
}

}  // namespace
}  // namespace mirevast::commands
