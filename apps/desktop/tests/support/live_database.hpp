#pragma once
// A data folder with an encrypted, migrated "kelmaro.db" under a fixed device key and a pool
// on it, as the running program holds it; plus small readers for the tests of this folder.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "db/cipher/key.hpp"
#include "db/pool.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

inline constexpr std::string_view kDeviceKeyHex =
    "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

db::cipher::Key device_key();

class LiveDatabase {
 public:
  LiveDatabase();
  // In a folder of its own in `parent` instead of the temporary folder.
  explicit LiveDatabase(const std::filesystem::path& parent);
  const std::filesystem::path& data_dir() const { return data_dir_; }
  std::filesystem::path file() const;
  db::Pool& pool() { return *pool_; }
  void exec(const std::string& sql);
  std::int64_t integer(const std::string& sql);
  std::string text(const std::string& sql);
  void close() { pool_.reset(); }

 private:
  void open();

  TempProfile profile_;
  std::filesystem::path data_dir_;
  std::shared_ptr<db::Pool> pool_;
};

std::string file_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

// A value read through a fresh connection with the given key (none: plain).
std::string read_text(const std::filesystem::path& file, const std::optional<db::cipher::Key>& key,
                      const std::string& sql);

}  // namespace mirevast::testing
