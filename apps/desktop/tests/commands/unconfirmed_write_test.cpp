// A money write's failure says "unconfirmed_write" exactly when the cloud was unreachable.

#include "commands/unconfirmed_write.hpp"

#include <gtest/gtest.h>

namespace mirevast::commands {
namespace {

TEST(UnconfirmedWrite, OnlyAnUnreachableCloudLeavesTheOutcomeOpen) {
  struct Case {
    CommandError given;
    std::optional<std::string> code;
  };
  // The message alone decides. The phrase may stand anywhere in it, as in the second row, but its
  // case must match. A hit replaces a code that was already there, so "write_refused" becomes
  // "unconfirmed_write", and the message itself stays as it was.
  for (const Case& c : {
           Case{command_error("Cloud nicht erreichbar: timeout", "write_refused"),
                "unconfirmed_write"},
           Case{command_error("Das Konto (Cloud nicht erreichbar: x)."), "unconfirmed_write"},
           Case{command_error("Unerwartete Antwort vom Cloud-Dienst: {}"), std::nullopt},
           Case{command_error("cloud nicht erreichbar"), std::nullopt},  // case-sensitive
       }) {
    const CommandError flagged = flag_unconfirmed_write(c.given);
    EXPECT_EQ(flagged.message, c.given.message);
    EXPECT_EQ(flagged.code, c.code) << c.given.message;
  }
}

}  // namespace
}  // namespace mirevast::commands
