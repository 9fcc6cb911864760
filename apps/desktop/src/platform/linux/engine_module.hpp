#pragma once
// An engine's module: a shared library beside the program that holds one engine (text
// recognition, sound, speech recognition, the system's voices) with the libraries it needs, and
// one entry that makes it. The program opens a module at the engine's first use, so that a call
// or a serve start that reads no picture and plays no sound never maps those libraries. A module
// stays loaded to the end of the process: the objects it made live that long.

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>

namespace mirevast::platform {

// The folder of the running program, where its modules and helper programs lie.
std::expected<std::filesystem::path, std::string> program_folder();

class EngineModule {
 public:
  EngineModule(std::filesystem::path file, std::string entry)
      : file_(std::move(file)), entry_name_(std::move(entry)) {}

  // The entry's address; the module is opened at the first call, once. The error (the loader's
  // own text, English) is the same for every later call.
  std::expected<void*, std::string> entry();

 private:
  std::filesystem::path file_;
  std::string entry_name_;
  std::once_flag opened_;
  std::expected<void*, std::string> entry_ = nullptr;
};

}  // namespace mirevast::platform
