/*
 * Makes a temporary folder, builds the environment that points HOME and the XDG folders into it,
 * and runs programs under that environment. Plain runs go through spawn_program and those that
 * keep standard error call spawn_child themselves; both end in finish, which drains the output and
 * reaps the child. The folder's random ending also names the credential scope. Programs have to
 * end before their profile does, since its destructor deletes the folder.
 */
#include "support/temp_profile.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mirevast::testing {

namespace {

std::filesystem::path make_temp_root(const std::filesystem::path& parent) {
  std::filesystem::create_directories(parent);
  std::string pattern = (parent / "mirevast-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so the string's own buffer holds the final path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

}  // namespace

TempProfile::TempProfile(Program program)
    : root_(make_temp_root(std::filesystem::temp_directory_path())), program_(program) {}

TempProfile::TempProfile(Program program, const std::filesystem::path& parent)
    : root_(make_temp_root(parent)), program_(program) {}

const char* TempProfile::program() const {
  return program_ == Program::development ? MIREVAST_DEVELOPMENT_BINARY : MIREVAST_BINARY;
}

TempProfile::~TempProfile() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempProfile::data_dir() const {
  // Must agree with the XDG_DATA_HOME that environment() sets, as log_dir() must with
  // XDG_STATE_HOME.
  return root_ / "data" / "com.kelmaro.app";
}

std::filesystem::path TempProfile::log_dir() const {
  return root_ / "state" / "com.kelmaro.app" / "logs";
}

std::vector<std::string> TempProfile::environment() const {
  std::vector<std::string> env;
  bool scoped = false;
  const auto overridden = [this](const std::string& entry) {
    return std::ranges::any_of(variables_, [&entry](const std::string& variable) {
      // The compared part keeps its "=": a variable "LANG=de" replaces "LANG=…" but leaves
      // "LANGUAGE=…" alone.
      return entry.starts_with(variable.substr(0, variable.find('=') + 1));
    });
  };
  for (const std::string& entry : current_environment()) {
    if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME=") &&
        !entry.starts_with("XDG_STATE_HOME=") && !overridden(entry)) {
      env.emplace_back(entry);
    }
    // An entry left out above counts too: its replacement in variables_ then names the scope.
    scoped = scoped || entry.starts_with("MIREVAST_CREDENTIAL_SCOPE=");
  }
  env.insert(env.end(), variables_.begin(), variables_.end());
  env.push_back("HOME=" + root_.string());
  env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
  env.push_back("XDG_STATE_HOME=" + (root_ / "state").string());
  // Programs of tests running side by side share one keyring: each profile gets entries of its
  // own, so no test's database key is another's. A test that names a scope keeps it.
  if (!scoped) {
    env.push_back("MIREVAST_CREDENTIAL_SCOPE=" + credential_scope_suffix());
  }
  return env;
}

void TempProfile::set_variable(const std::string& name, const std::string& value) {
  variables_.push_back(name + "=" + value);
}

// A folder "mirevast-test-Ab12Cd" gives "test-Ab12Cd"; the prefix cut off here has to be the one
// in make_temp_root's pattern.
std::string TempProfile::credential_scope_suffix() const {
  // The folder's random part: letters and digits, which a scope takes.
  return "test-" + root_.filename().string().substr(std::string_view("mirevast-test-").size());
}

SpawnedProgram spawn_program(const TempProfile& profile, const std::vector<std::string>& args) {
  return spawn_program(profile.program(), profile, args);
}

SpawnedProgram spawn_program(const std::string& program, const TempProfile& profile,
                             const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn_child(argv, profile.environment(),
                     {.capture_stdout = true, .end_with_parent = true});
}

// The command's exit status is not looked at: a failed one gives whatever it printed, and a
// trailing newline stays.
std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // An int keeps the byte 0xFF distinct from EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
      out += static_cast<char>(c);
    }
    pclose(pipe);
  }
  return out;
}

ProgramResult run_program(const TempProfile& profile, const std::vector<std::string>& args) {
  return run_program(profile.program(), profile, args);
}

namespace {

// Reads to the end of the output before waiting: a child that fills the pipe blocks in its write,
// so a waitpid placed first would hang.
ProgramResult finish(const SpawnedProgram& child) {
  ProgramResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(child.stdout_fd, buffer, sizeof buffer)) > 0;) {
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(child.stdout_fd);
  int status = 0;
  waitpid(child.pid, &status, 0);
  // A child ended by a signal gives 128 plus the signal's number, as shells report it: SIGKILL, 9,
  // becomes 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

ProgramResult run_program(const std::string& program, const TempProfile& profile,
                          const std::vector<std::string>& args) {
  return finish(spawn_program(program, profile, args));
}

ProgramResult run_program_keeping_stderr(const TempProfile& profile,
                                         const std::vector<std::string>& args) {
  return run_program_keeping_stderr(profile.program(), profile, args);
}

ProgramResult run_program_keeping_stderr(const std::string& program, const TempProfile& profile,
                                         const std::vector<std::string>& args) {
  const std::filesystem::path err_file = profile.root() / "stderr.txt";
  std::error_code ignored;
  // One profile may run several programs; removing the file first keeps an earlier run's text out
  // of this result.
  std::filesystem::remove(err_file, ignored);
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // Standard error goes to a file instead of a second pipe, so that finish has a single stream to
  // drain and the child cannot block on the other.
  ProgramResult result = finish(spawn_child(
      argv, profile.environment(),
      {.capture_stdout = true, .stderr_file = err_file.c_str(), .end_with_parent = true}));
  std::ifstream in(err_file, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace mirevast::testing
