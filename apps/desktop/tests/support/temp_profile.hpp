#pragma once
// A throw-away user profile: HOME and the XDG folders point into a fresh temporary folder,
// so the program under test never touches the real user's data or logs.

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace mirevast::testing {

// Which build of the program a profile runs: the shipped one, or the same core in the
// development mode, whose local business writes pass.
enum class Program { shipped, development };

class TempProfile {
 public:
  explicit TempProfile(Program program = Program::shipped);
  // In a folder of its own in `parent` (made when missing) instead of the temporary folder.
  TempProfile(Program program, const std::filesystem::path& parent);
  ~TempProfile();
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path data_dir() const;  // …/data/com.kelmaro.app
  std::filesystem::path log_dir() const;   // …/state/com.kelmaro.app/logs
  // "NAME=value" entries for a child's environment, on top of the current one; with a
  // credential scope of the profile's own unless the current environment names one.
  std::vector<std::string> environment() const;
  std::string credential_scope_suffix() const;
  // A variable of the programs started on this profile, in place of the current one's.
  void set_variable(const std::string& name, const std::string& value);
  // The built program's file.
  const char* program() const;

 private:
  std::filesystem::path root_;
  Program program_;
  std::vector<std::string> variables_;  // "NAME=value"
};

struct ProgramResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error, where the run keeps it
};

// Starts the built program (or another build of it, by path) with the arguments; the caller
// reads and reaps it.
SpawnedProgram spawn_program(const TempProfile& profile, const std::vector<std::string>& args);
SpawnedProgram spawn_program(const std::string& program, const TempProfile& profile,
                             const std::vector<std::string>& args);

// Standard output of a shell command (secret-tool and the like), empty when it cannot run.
std::string shell_output(const std::string& command);

// Runs the built program (or another build of it) with the arguments and waits for it.
ProgramResult run_program(const TempProfile& profile, const std::vector<std::string>& args);
ProgramResult run_program(const std::string& program, const TempProfile& profile,
                          const std::vector<std::string>& args);
// The same with standard error kept.
ProgramResult run_program_keeping_stderr(const TempProfile& profile,
                                         const std::vector<std::string>& args);
// The same for another program (a wrapper that runs the built one, looked up on PATH).
ProgramResult run_program_keeping_stderr(const std::string& program, const TempProfile& profile,
                                         const std::vector<std::string>& args);

}  // namespace mirevast::testing
