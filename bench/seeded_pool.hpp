#pragma once
// An encrypted database of the benchmarks' own: migrated to the current schema, then filled by
// the benchmark's script. None when any step fails.

#include <filesystem>
#include <memory>
#include <string>

#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"

namespace mirevast::bench {

inline std::shared_ptr<db::Pool> seeded_pool(const std::filesystem::path& file,
                                             const std::string& seed) {
  auto key =
      db::cipher::Key::parse("x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
  auto pool = db::Pool::open(file, *key);
  if (!pool) {
    return nullptr;
  }
  auto connection = (*pool)->acquire();
  if (!connection || !db::run_migrations(connection->get()) ||
      !db::execute_script(connection->get(), seed)) {
    return nullptr;
  }
  return *pool;
}

}  // namespace mirevast::bench
