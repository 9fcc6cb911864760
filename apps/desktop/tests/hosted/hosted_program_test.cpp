// The stand-alone program: it prints its address and key, serves the built-in demo account or
// a seed file, explains its options and refuses unknown ones.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/child_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

// The tests run the stand-alone backend as a child process, learn its address and key from the
// first two lines of its output, and then talk to it over HTTP. RunningProgram ties the process to
// a scope: its constructor blocks until both lines are read, and its destructor stops and reaps
// the child. read_line takes one byte at a time so that it never swallows part of the following
// line, which the next call still needs. Option errors are checked separately through a shell,
// where the exit code is the result.
std::string read_line(int fd) {
  std::string line;
  char c = 0;
  // End of file and a read error also end the line, so a program that dies early leaves an empty
  // address and key instead of hanging the test.
  while (read(fd, &c, 1) == 1 && c != '\n') {
    line += c;
  }
  return line;
}

// The program with its two printed lines; stopped with SIGTERM when the test is done.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> options) {
    // The one vector carries the program and its arguments, so the binary has to come first.
    options.insert(options.begin(), MIREVAST_HOSTED_BACKEND_BINARY);
    child_ = spawn_child(options, current_environment(), {.capture_stdout = true});
    // The order of these two reads must match the order of printing, address first and key second.
    address_ = read_line(child_.stdout_fd);
    key_ = read_line(child_.stdout_fd);
  }
  ~RunningProgram() {
    kill(child_.pid, SIGTERM);
    // Waiting after the signal reaps the child, so no zombie is left and the process is gone
    // before the next test starts.
    waitpid(child_.pid, &status_, 0);
    close(child_.stdout_fd);
  }

  const std::string& address() const { return address_; }
  const std::string& key() const { return key_; }

  httplib::Result sign_in(const std::string& email, const std::string& password) const {
    httplib::Client client(address_);
    return client.Post("/auth/v1/token?grant_type=password", {{"apikey", key_}},
                       Json{{"email", email}, {"password", password}}.dump(), "application/json");
  }

  Json rows(const std::string& target, const std::string& token) const {
    httplib::Client client(address_);
    const auto answer =
        client.Get(target, {{"apikey", key_}, {"Authorization", "Bearer " + token}});
    // A failed connection becomes JSON null and an unreadable body a discarded value, so a
    // comparison with expected rows fails without an exception.
    return answer ? Json::parse(answer->body, nullptr, false) : Json(nullptr);
  }

 private:
  SpawnedProgram child_;
  std::string address_;
  std::string key_;
  int status_ = 0;
};

// The exit code of the program run with the options, its output left unread.
int exit_code_of(const std::string& options) {
  // std::system hands the text to a shell, which splits several options at blanks, and returns a
  // wait status that has to be decoded; a death by signal gives -1.
  const int status = std::system(
      (std::string(MIREVAST_HOSTED_BACKEND_BINARY) + " " + options + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostedBackendProgram, PrintsItsAddressAndKeyAndServesTheDemoAccount) {
  // Port 0 lets the operating system choose a free port, so parallel runs do not collide; the
  // printed address is how the test learns it.
  const RunningProgram program({"--port", "0"});
  EXPECT_TRUE(program.address().starts_with("http://127.0.0.1:")) << program.address();
  EXPECT_EQ(program.key().size(), 46u);
  const auto answer = program.sign_in("demo@mirevast.test", "mirevast-demo");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const std::string token = Json::parse(answer->body)["access_token"];
  EXPECT_EQ(program.rows("/rest/v1/organizations?select=name", token),
            Json::parse(R"([{"name":"Demo GmbH"}])"));
}

TEST(HostedBackendProgram, ASeedFileGivesKeyTablesAndAccounts) {
  // The process id in the name keeps test runs at the same time from overwriting each other's
  // seed.
  const auto path = std::filesystem::temp_directory_path() /
                    ("hosted-seed-" + std::to_string(getpid()) + ".json");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the program opens it.
  std::ofstream(path) << R"json({
    "publishable_key": "mv_publishable_seededseededseededseededseede",
    "sql": ["CREATE TABLE payouts (id INTEGER PRIMARY KEY, organization_id TEXT, amount REAL)",
            "INSERT INTO payouts VALUES (1, 'o1', 12.5), (2, 'o2', 99)"],
    "organizations": [{"id": "o1", "name": "Eins"}, {"id": "o2", "name": "Zwei"}],
    "users": [{"email": "ute@example.test", "password": "passwort-ute",
               "memberships": [{"organization_id": "o1", "role": "owner"}]}]
  })json";
  const RunningProgram program({"--seed", path.string()});
  // The constructor has already read the key line, and that key comes from the seed, so the
  // program no longer waits for the file.
  std::filesystem::remove(path);
  EXPECT_EQ(program.key(), "mv_publishable_seededseededseededseededseede");
  const auto answer = program.sign_in("ute@example.test", "passwort-ute");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const std::string token = Json::parse(answer->body)["access_token"];
  // Ute belongs to o1 alone, so payout 1 with 12.5 comes back and payout 2 of o2 does not,
  // although the request sets no filter.
  EXPECT_EQ(program.rows("/rest/v1/payouts?select=id,amount", token),
            Json::parse(R"([{"id":1,"amount":12.5}])"));
  // A seed replaces the built-in account instead of adding to it.
  EXPECT_EQ(program.sign_in("demo@mirevast.test", "mirevast-demo")->status, 400);
}

TEST(HostedBackendProgram, HelpNamesTheOptionsAndUnknownOnesAreRefused) {
  const std::string help = shell_output(std::string(MIREVAST_HOSTED_BACKEND_BINARY) + " --help");
  EXPECT_NE(help.find("--port N"), std::string::npos);
  EXPECT_NE(help.find("--seed FILE"), std::string::npos);
  EXPECT_EQ(exit_code_of("--help"), 0);
  // Bad options or option values end with 2, while a well-formed option whose seed file cannot be
  // opened ends with 1.
  EXPECT_EQ(exit_code_of("--colour"), 2);
  EXPECT_EQ(exit_code_of("--port achtzig"), 2);
  EXPECT_EQ(exit_code_of("--seed /nonexistent/seed.json"), 1);
}

}  // namespace
}  // namespace mirevast::testing
