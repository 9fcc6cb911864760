#pragma once
// The coding commands through the dispatcher, signed out, so the account is the device's and its
// projects lie in <data>/projekte/lokal; with small helpers to lay out a project on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/live_commands_test.hpp"

namespace mirevast::coding {

using mirevast::testing::message_of;

class CodingCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  CodingCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  void SetUp() override {
    LiveCommandsTest::SetUp();
    state.data_dir = live.data_dir();
  }

  std::filesystem::path projects() const { return live.data_dir() / "projekte" / "lokal"; }
  std::filesystem::path project(std::string_view name) const { return projects() / name; }

  // Writes a file of the project straight to disk, making its folders.
  void put(std::string_view name, const std::string& path, std::string_view content) {
    const std::filesystem::path file = project(name) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  Json write(std::string_view name, std::string_view path, std::string_view content = "x") {
    return call("coding_write_file", {{"project", name}, {"path", path}, {"content", content}});
  }
};

}  // namespace mirevast::coding
