// The Secret Service store against a real gnome-keyring-daemon on a private session bus
// (scripts/test starts both). Each test writes under a service name of its own, so tests running
// in parallel never see each other's entries.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/libsecret_secret_store.hpp"

// Checks the secret store from two sides: through its own set, get and remove, and through the
// secret-tool program, which run_tool starts as a child process with piped input and output. The
// fixture hands one service name to the store and to each secret-tool call, so both look at the
// same entries, and TearDown clears by that name. Results of the store have two layers: the outer
// one tells whether the keyring could be asked, the inner one whether an entry was there.
extern char** environ;

namespace mirevast::platform {
namespace {

using Kind = CredentialStoreError::Kind;

constexpr std::string_view kApplication = "com.kelmaro.app";

// An exit_code of -1 means the program gave none: a pipe or the spawn failed, or a signal ended
// it. Real exit codes run from 0 to 255, so the two cannot be confused.
struct ToolResult {
  int exit_code = -1;
  std::string out;
};

// Runs a program found on PATH with the given standard input; answers its exit code and output.
ToolResult run_tool(std::vector<std::string> args, std::string_view input = {}) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // The child must not keep the write end of its own input, or it would never see that input end.
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  // The pointers lead into args, which is held by value and outlives the spawn; the null ends the
  // list for posix_spawnp.
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  // With this copy left open in the parent, the read loop below would never get its 0 and would
  // hang.
  close(from_child[1]);
  ToolResult result;
  if (rc == 0 && !input.empty()) {
    [[maybe_unused]] auto written = write(to_child[1], input.data(), input.size());
  }
  // Ends the child's input, also when there was nothing to write.
  close(to_child[1]);
  char buffer[4096];
  // Reads to the end before waiting: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(from_child[0], buffer, sizeof buffer)) > 0;) {
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  if (rc != 0) {
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class LibsecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset); scripts/test runs "
                      "these tests against a private gnome-keyring-daemon";
    }
  }

  // Entries written by a test are removed again, also when it fails half-way.
  void TearDown() override {
    // googletest calls TearDown even after a skip in SetUp, so the check is repeated here.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
      run_tool({"secret-tool", "clear", "service", service});
    }
  }

  ToolResult lookup(const std::string& entry) {
    return run_tool({"secret-tool", "lookup", "service", service, "entry", entry});
  }

  // Must stay declared before store, whose initializer uses it. The process id separates parallel
  // runs, the test name separates tests within one process.
  std::string service = "com.kelmaro.app.test-" + std::to_string(getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
  LibsecretSecretStore store{kApplication, service};
};

TEST_F(LibsecretStoreTest, StoredSecretIsFoundBySecretToolAndReadBack) {
  const std::string entry = "conn|shopify|local|shop.example_api_key";
  const std::string secret = "sk-täst-\xF0\x9F\x98\x80-1234";
  ASSERT_TRUE(store.set(entry, SecretText(secret)).has_value());

  ToolResult found = lookup(entry);
  EXPECT_EQ(found.exit_code, 0);
  EXPECT_EQ(found.out, secret);

  auto read = store.get(entry);
  ASSERT_TRUE(read.has_value()) << describe(read.error());
  ASSERT_TRUE(read->has_value());
  EXPECT_EQ((*read)->view(), secret);
}

TEST_F(LibsecretStoreTest, SetReplacesTheOneEntryAndRemoveDeletesIt) {
  ASSERT_TRUE(store.set("openai_api_key", SecretText("first")).has_value());
  ASSERT_TRUE(store.set("openai_api_key", SecretText("second")).has_value());
  EXPECT_EQ(lookup("openai_api_key").out, "second");
  ToolResult items = run_tool({"secret-tool", "search", "--all", "service", service});
  // First and last "[/" coincide when at most one item is listed; the lookup above has already
  // shown that there is one.
  EXPECT_EQ(items.out.find("[/"), items.out.rfind("[/")) << "more than one item:\n" << items.out;

  ASSERT_TRUE(store.remove("openai_api_key").has_value());
  EXPECT_NE(lookup("openai_api_key").exit_code, 0);
  auto read = store.get("openai_api_key");
  ASSERT_TRUE(read.has_value()) << describe(read.error());
  EXPECT_FALSE(read->has_value());
  EXPECT_TRUE(store.remove("openai_api_key").has_value());  // a missing entry counts as deleted
}

TEST_F(LibsecretStoreTest, EntriesOfOtherServicesAreNotSeen) {
  ASSERT_TRUE(store.set("openai_api_key", SecretText("mine")).has_value());
  // The other name begins with this test's whole service name, so matching by prefix would be
  // caught too.
  LibsecretSecretStore other{kApplication, service + "-other"};
  auto read = other.get("openai_api_key");
  ASSERT_TRUE(read.has_value()) << describe(read.error());
  EXPECT_FALSE(read->has_value());
}

TEST_F(LibsecretStoreTest, ASecretThatIsNotTextFailsToReadAndCanBeDeleted) {
  ASSERT_EQ(run_tool({"secret-tool", "store", "--label=broken", "service", service, "entry",
                      "broken_api_key"},
                     "\xFF\xFE"
                     "zz")
                .exit_code,
            0);
  auto read = store.get("broken_api_key");
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, Kind::not_valid_text);
  // The error must not carry the secret's bytes; 0xFF never occurs in valid UTF-8, so finding it
  // would betray them.
  EXPECT_EQ(read.error().description.find('\xFF'), std::string::npos);

  ASSERT_TRUE(store.remove("broken_api_key").has_value());
  auto after = store.get("broken_api_key");
  ASSERT_TRUE(after.has_value());
  EXPECT_FALSE(after->has_value());
}

// Run in a child process with a session bus address nobody listens on: the store must report
// itself unavailable, never "no entry", and the keyring of the other tests stays untouched.
TEST_F(LibsecretStoreTest, UnreachableBusIsUnavailableNotMissing) {
  // Starts the test binary anew for the child instead of only forking, which would copy just the
  // calling thread. The changed bus address stays in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mirevast-bus", 1);
        LibsecretSecretStore dead(kApplication, service);
        auto got = dead.get("openai_api_key");
        auto written = dead.set("openai_api_key", SecretText("key"));
        auto removed = dead.remove("openai_api_key");
        bool all_unavailable = !got && got.error().kind == Kind::unavailable && !written &&
                               written.error().kind == Kind::unavailable && !removed &&
                               removed.error().kind == Kind::unavailable;
        std::_Exit(all_unavailable ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mirevast::platform
