#pragma once
// What the database benchmarks share: an encrypted database in a folder of its own under the
// temporary directory, migrated and filled by one script, and removed again when the benchmark
// is done with it; and the percentile of a set of timings.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"

namespace mirevast::bench {

class SeededDatabase {
 public:
  // `name` names the folder and the file; no pool when the database could not be made.
  SeededDatabase(std::string_view name, const std::string& seed_script) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-bench-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return;
    }
    dir_ = pattern;
    auto key = db::cipher::Key::parse(
        "x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
    auto pool = db::Pool::open(dir_ / (std::string(name) + ".db"), *key);
    if (!pool) {
      return;
    }
    auto connection = (*pool)->acquire();
    if (connection && db::run_migrations(connection->get()) &&
        db::execute_script(connection->get(), seed_script)) {
      pool_ = *pool;
    }
  }
  ~SeededDatabase() {
    pool_.reset();
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }
  SeededDatabase(const SeededDatabase&) = delete;
  SeededDatabase& operator=(const SeededDatabase&) = delete;

  const std::shared_ptr<db::Pool>& pool() const { return pool_; }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<db::Pool> pool_;
};

// The value below which `per_hundred` of the timings lie; `values` must not be empty.
inline double percentile(std::vector<double> values, std::size_t per_hundred) {
  std::ranges::sort(values);
  return values[values.size() * per_hundred / 100];
}

}  // namespace mirevast::bench
