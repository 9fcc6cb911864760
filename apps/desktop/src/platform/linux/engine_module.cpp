#include "platform/linux/engine_module.hpp"

#include <dlfcn.h>

#include <system_error>

namespace mirevast::platform {

namespace {

std::expected<void*, std::string> open_entry(const std::filesystem::path& file,
                                             const std::string& entry) {
  // A bare name would be looked up along the library path.
  if (!file.is_absolute()) {
    return std::unexpected(file.string() + ": not an absolute path");
  }
  // Local: two modules never see each other's symbols, nor the program's.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    return std::unexpected(std::string(dlerror()));
  }
  void* address = dlsym(module, entry.c_str());
  if (address == nullptr) {
    return std::unexpected(file.string() + ": no entry " + entry);
  }
  return address;
}

}  // namespace

std::expected<std::filesystem::path, std::string> program_folder() {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !program.has_parent_path()) {
    return std::unexpected(std::string("the program's own path is unknown"));
  }
  return program.parent_path();
}

std::expected<void*, std::string> EngineModule::entry() {
  std::call_once(opened_, [this] { entry_ = open_entry(file_, entry_name_); });
  return entry_;
}

}  // namespace mirevast::platform
