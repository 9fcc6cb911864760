#pragma once
// A domain's commands through the dispatcher on an encrypted live database, with a key store of
// the process's own and no one signed in; the fixture chooses the program's mode.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::testing {

// A refusal as the dispatcher answers it.
inline Json message_of(std::string_view text) {
  return Json{{"message", text}};
}

class LiveCommandsTest : public ::testing::Test {
 protected:
  explicit LiveCommandsTest(runtime::RuntimeMode mode) : mode_(mode) {}
  // The database's folder in `folders`, not in the temporary folder.
  LiveCommandsTest(runtime::RuntimeMode mode, const std::filesystem::path& folders)
      : live(folders), mode_(mode) {}

  void SetUp() override {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.runtime_mode = mode_;
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  std::int64_t count(const std::string& sql) { return live.integer(sql); }

  std::int64_t audits(std::string_view action) {
    return count("SELECT count(*) FROM audit_logs WHERE action = '" + std::string(action) + "'");
  }

  LiveDatabase live;
  CommandHarness commands;
  runtime::AppState& state = commands.state();

 private:
  runtime::RuntimeMode mode_;
};

}  // namespace mirevast::testing
