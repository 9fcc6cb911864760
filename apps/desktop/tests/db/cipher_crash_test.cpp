// A writer killed at random moments: every time the database must open again with a clean
// integrity check (the hot journal rolled back through the codec), and no journal it left
// behind may hold plaintext.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "db/cipher_fixture.hpp"

extern char** environ;

namespace mirevast::db::cipher {
namespace {

using namespace testing;

constexpr const char* kWriterVariable = "MIREVAST_CIPHER_CRASH_DB";
const std::string kMarker = "Lohnabrechnung-vertraulich";
constexpr int kKills = 50;
// The writer says on this descriptor that it is inside its loop.
constexpr int kReadyFd = 3;

struct Writer {
  pid_t pid = -1;
  int ready = -1;  // read end of the writer's ready pipe
};

// The test binary itself, re-run as nothing but the writer below.
Writer spawn_writer(const std::filesystem::path& path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    return {};
  }
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry)
    variables.emplace_back(*entry);
  variables.push_back(std::string(kWriterVariable) + "=" + path.string());
  std::vector<char*> envp;
  for (auto& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=CipherCrash.WriterLoop";
  char* argv[] = {program.data(), filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The read end may itself be the descriptor the writer is to use: close it first.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], kReadyFd);
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  return {pid, pipe_ends[0]};
}

// Under load the writer may take longer to start than the longest delay; a kill before it
// writes would prove nothing.
bool wait_until_writing(const Writer& writer) {
  pollfd ready{writer.ready, POLLIN, 0};
  char byte = 0;
  const bool started = poll(&ready, 1, 30'000) == 1 && read(writer.ready, &byte, 1) == 1;
  close(writer.ready);
  return started;
}

TEST(CipherCrash, WriterLoop) {
  const char* path = std::getenv(kWriterVariable);
  if (!path)
    GTEST_SKIP() << "runs only as the child of the kill test";
  auto db = open_or_fail(path, raw_key());
  const char ready = 'r';
  (void)!write(kReadyFd, &ready, 1);
  for (int round = 0;; ++round) {
    exec(db.get(), "BEGIN");
    exec(db.get(), "UPDATE notes SET body = '" + kMarker + " " + std::to_string(round) +
                       " ' || id || randomblob(40)");
    exec(db.get(), "INSERT INTO notes(body) VALUES ('" + kMarker + " neu')");
    exec(db.get(), "DELETE FROM notes WHERE id IN (SELECT id FROM notes LIMIT 1)");
    exec(db.get(), "COMMIT");
  }
}

TEST(CipherCrash, EveryKillLeavesADatabaseThatOpensClean) {
  if (std::getenv(kWriterVariable))
    GTEST_SKIP();
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 2000, kMarker);
  }
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_ms(20, 200);
  int hot_journals = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    const Writer writer = spawn_writer(path);
    ASSERT_GT(writer.pid, 0);
    const bool writing = wait_until_writing(writer);
    if (writing) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    }
    kill(writer.pid, SIGKILL);
    waitpid(writer.pid, nullptr, 0);
    ASSERT_TRUE(writing) << "the writer did not start within 30 s";

    const std::string journal = file_bytes(dir / "kelmaro.db-journal");
    if (!journal.empty())
      ++hot_journals;
    ASSERT_EQ(journal.find(kMarker), std::string::npos) << "seed " << seed;
    auto db = open_or_fail(path, raw_key());
    ASSERT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok")
        << "seed " << seed << ", kill " << kill_number;
    EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes"), "2000");
  }
  EXPECT_GT(hot_journals, 0) << "no kill landed inside a transaction";
}

}  // namespace
}  // namespace mirevast::db::cipher
