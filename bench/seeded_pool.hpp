#pragma once
// An encrypted database of the benchmarks' own: migrated to the current schema, then filled by
// the benchmark's script. None when any step fails. `removing_folder` ties a pool to the folder
// its file stands in, which goes with the pool: the largest sets take gigabytes.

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

inline std::shared_ptr<db::Pool> removing_folder(std::shared_ptr<db::Pool> pool,
                                                 std::filesystem::path folder) {
  struct Owned {
    Owned(std::shared_ptr<db::Pool> owned_pool, std::filesystem::path owned_folder)
        : pool(std::move(owned_pool)), folder(std::move(owned_folder)) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
      pool.reset();
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    std::shared_ptr<db::Pool> pool;
    std::filesystem::path folder;
  };
  auto owned = std::make_shared<Owned>(std::move(pool), std::move(folder));
  if (owned->pool == nullptr) {
    return nullptr;
  }
  return {owned, owned->pool.get()};
}

}  // namespace mirevast::bench
