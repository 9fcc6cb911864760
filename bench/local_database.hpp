#pragma once
// What the benchmarks of local domains stand on: a migrated, encrypted database in a new
// temporary folder, an application state signed out onto it, and the spread of the timed runs.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"
#include "runtime/app_state.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::bench {

// None when the folder, the database or a statement of `seed` could not be made.
inline std::shared_ptr<db::Pool> migrated_pool(std::string_view folder_prefix,
                                               std::string_view seed = {}) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(folder_prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return nullptr;
  }
  auto key =
      db::cipher::Key::parse("x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
  auto pool = db::Pool::open(std::filesystem::path(pattern) / "kelmaro.db", *key);
  if (!pool) {
    return nullptr;
  }
  auto connection = (*pool)->acquire();
  if (!connection || !db::run_migrations(connection->get()) ||
      (!seed.empty() && !db::execute_script(connection->get(), seed))) {
    return nullptr;
  }
  return *pool;
}

inline void sign_out(runtime::AppState& state, std::shared_ptr<db::Pool> pool) {
  state.pool = std::move(pool);
  state.secrets = std::make_shared<platform::MemorySecretStore>();
  state.runtime_mode = runtime::RuntimeMode::development;
}

inline double percentile(std::vector<double> values, std::size_t per_hundred) {
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, values.size() * per_hundred / 100)];
}

}  // namespace mirevast::bench
