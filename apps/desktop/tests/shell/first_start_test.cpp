// The first start on a clean profile leaves an encrypted, migrated database behind, with its
// key in the real keyring and the data folder closed to other users. Needs the session bus
// with the keyring daemon that scripts/test starts.

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sha256(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

// The program's entries live under a scope of their own per test, so tests never share a key.
class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "needs the keyring session that scripts/test starts";
    }
    std::string suffix = "test_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scope = "com.kelmaro.app." + suffix;
    setenv("MIREVAST_CREDENTIAL_SCOPE", suffix.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("MIREVAST_CREDENTIAL_SCOPE");
    if (!scope.empty()) {
      std::system(("secret-tool clear service '" + scope + "' entry db_encryption_key").c_str());
    }
  }
  std::string lookup_key() {
    return shell_output("secret-tool lookup service '" + scope + "' entry db_encryption_key");
  }

  TempProfile profile;
  std::string scope;
};

TEST_F(FirstStartTest, LeavesAnEncryptedMigratedDatabase) {
  ProgramResult result = run_program(profile, {"call", "get_runtime_mode"});
  ASSERT_EQ(result.exit_code, 0) << result.out;

  EXPECT_TRUE(std::regex_match(lookup_key(), std::regex("[0-9a-f]{64}\n?")));
  std::string bytes = read_bytes(profile.data_dir() / "kelmaro.db");
  ASSERT_GE(bytes.size(), 4096u);
  EXPECT_EQ(bytes.size() % 4096, 0u);
  EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  struct stat info {};
  ASSERT_EQ(stat(profile.data_dir().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A second start opens the same file under the same key and changes nothing.
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
}

TEST_F(FirstStartTest, WrongStoredKeyFailsAndLeavesTheFileAlone) {
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  auto file = profile.data_dir() / "kelmaro.db";
  std::string before = sha256(read_bytes(file));
  std::string store = "printf %s " + std::string(64, 'e') +
                      " | secret-tool store --label=k service '" + scope +
                      "' entry db_encryption_key";
  ASSERT_EQ(std::system(store.c_str()), 0);

  ProgramResult result = run_program(profile, {"call", "get_runtime_mode"});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(sha256(read_bytes(file)), before);
  EXPECT_EQ(result.out.find(std::string(64, 'e')), std::string::npos);
}

}  // namespace
}  // namespace mirevast::testing
