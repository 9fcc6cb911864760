// The credential scope: the default service name, the scoped one, and the refusal to start on a
// value that cannot separate one installation's secrets from another's.

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/credential_scope.hpp"

namespace mirevast::runtime {
namespace {

TEST(CredentialScope, ResolvesTheIdentifierOrTheTrimmedScope) {
  struct Case {
    std::optional<std::string> value;
    std::expected<std::string, std::string> scope;
  };
  const std::string letters64(64, 'a');
  const Case cases[] = {
      {std::nullopt, "com.kelmaro.app"},
      {"demo", "com.kelmaro.app.demo"},
      {"  demo-2_b\t\n", "com.kelmaro.app.demo-2_b"},
      {"\xC2\xA0"
       "demo\xE3\x80\x80",
       "com.kelmaro.app.demo"},  // no-break and ideographic space
      {"7up", "com.kelmaro.app.7up"},
      {letters64, "com.kelmaro.app." + letters64},
      {"", std::unexpected("it is empty or only whitespace")},
      {" \t ", std::unexpected("it is empty or only whitespace")},
      {std::string(65, 'a'), std::unexpected("it is 65 characters; the limit is 64")},
      {"-demo", std::unexpected("it must start with a letter or a digit")},
      {"_demo", std::unexpected("it must start with a letter or a digit")},
      {"de.mo", std::unexpected("only ASCII letters, digits, '-' and '_' are allowed")},
      {"d\xC3\xA9mo", std::unexpected("only ASCII letters, digits, '-' and '_' are allowed")},
      {"de mo", std::unexpected("only ASCII letters, digits, '-' and '_' are allowed")},
  };
  for (const Case& c : cases) {
    auto value = c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
    EXPECT_EQ(runtime::resolve_credential_scope("com.kelmaro.app", value), c.scope)
        << c.value.value_or("<unset>");
  }
}

TEST(CredentialScope, RefusalNamesTheVariableTheQuotedValueAndTheReason) {
  EXPECT_EQ(runtime::scope_refusal_message(" a\"b\\c",
                                           "only ASCII letters, digits, '-' and '_' are allowed"),
            "MIREVAST_CREDENTIAL_SCOPE is set to Some(\" a\\\"b\\\\c\"), which cannot be used as a "
            "credential namespace: only ASCII letters, digits, '-' and '_' are allowed. Refusing "
            "to start. Falling back to the default namespace would write into the customer's own "
            "credential store, which is the damage this setting exists to prevent.");
}

// The process-wide scope is resolved once; these run in child processes so that the variable
// of one case never leaks into another or into the resolved scope of the test process.
TEST(CredentialScope, IsResolvedOnceFromTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MIREVAST_CREDENTIAL_SCOPE", " demo ", 1);
        bool first = runtime::credential_scope() == "com.kelmaro.app.demo";
        setenv("MIREVAST_CREDENTIAL_SCOPE", "other", 1);
        bool unchanged = runtime::credential_scope() == "com.kelmaro.app.demo";
        std::_Exit(first && unchanged ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CredentialScope, AnUnusableValueEndsTheProcessWithTheReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MIREVAST_CREDENTIAL_SCOPE", "_x", 1);
        runtime::credential_scope();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1),
      "MIREVAST_CREDENTIAL_SCOPE is set to Some\\(\"_x\"\\), which cannot be used as a credential "
      "namespace: it must start with a letter or a digit\\. Refusing to start\\.");
}

}  // namespace
}  // namespace mirevast::runtime
