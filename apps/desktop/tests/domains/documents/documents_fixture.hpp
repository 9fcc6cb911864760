#pragma once
// An encrypted live database with its data folder, and a command harness whose state points at
// both, for the archive's tests: documents go in through the real import writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "domains/documents/import_writer.hpp"
#include "domains/documents/source_record.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::documents {

class DocumentsTest : public ::testing::Test {
 protected:
  DocumentsTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.data_dir = live.data_dir();
    state.secrets = std::make_shared<platform::MemorySecretStore>();  // nobody signed in
  }

  // The bytes in a file of their own beside the data folder, as an upload arrives.
  std::filesystem::path arrived(const std::string& bytes) {
    const std::filesystem::path file =
        live.data_dir().parent_path() / ("arrived-" + std::to_string(++arrivals_));
    testing::write_bytes(file, bytes);
    return file;
  }

  // Stores the bytes under the name in the local account; fails the test on an error.
  StoredOriginal store(const std::string& bytes, std::optional<std::string> name,
                       std::string_view scope = "local") {
    DocumentArrival arrival{.scope = scope, .file = arrived(bytes), .origin = kUploadOrigin};
    if (name) {
      arrival.file_name = *name;
    }
    auto stored = store_document_original(live.pool(), live.data_dir(), arrival);
    EXPECT_TRUE(stored) << (stored ? "" : describe(stored.error()));
    return stored.value_or(StoredOriginal{});
  }

  std::filesystem::path originals() const { return live.data_dir() / "sources"; }
  bool original_exists(const std::string& id) const {
    return std::filesystem::exists(originals() / id);
  }
  std::string column(const std::string& column, const std::string& id) {
    return live.text("SELECT coalesce(" + column + ", 'NULL') FROM sources WHERE id = '" + id +
                     "'");
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();

 private:
  int arrivals_ = 0;
};

}  // namespace mirevast::documents
