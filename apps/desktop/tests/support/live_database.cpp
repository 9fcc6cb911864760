#include "support/live_database.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "db/cipher/connection.hpp"
#include "db/migrations.hpp"
#include "db/statement.hpp"

namespace mirevast::testing {

namespace {

std::string first_text(sqlite3* db, const std::string& sql) {
  auto stmt = db::Statement::prepare(db, sql);
  if (!stmt) {
    ADD_FAILURE() << sql << ": " << stmt.error().message;
    return {};
  }
  auto row = stmt->step();
  return row && *row ? stmt->column_text(0) : std::string();
}

}  // namespace

db::cipher::Key device_key() {
  return *db::cipher::Key::parse("x'" + std::string(kDeviceKeyHex) + "'");
}

LiveDatabase::LiveDatabase() : data_dir_(profile_.data_dir()) {
  open();
}

LiveDatabase::LiveDatabase(const std::filesystem::path& parent)
    : profile_(Program::shipped, parent), data_dir_(profile_.data_dir()) {
  open();
}

void LiveDatabase::open() {
  std::filesystem::create_directories(data_dir_);
  auto pool = db::Pool::open(file(), device_key());
  EXPECT_TRUE(pool) << pool.error().message;
  pool_ = *pool;
  auto connection = pool_->acquire();
  auto migrated = db::run_migrations(connection->get());
  EXPECT_TRUE(migrated) << migrated.error().message;
}

std::filesystem::path LiveDatabase::file() const {
  return data_dir_ / "kelmaro.db";
}

void LiveDatabase::exec(const std::string& sql) {
  auto connection = pool_->acquire();
  auto done = db::execute_script(connection->get(), sql);
  ASSERT_TRUE(done) << sql << ": " << done.error().message;
}

std::int64_t LiveDatabase::integer(const std::string& sql) {
  return std::stoll(text(sql));
}

std::string LiveDatabase::text(const std::string& sql) {
  auto connection = pool_->acquire();
  return first_text(connection->get(), sql);
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_text(const std::filesystem::path& file, const std::optional<db::cipher::Key>& key,
                      const std::string& sql) {
  auto db = db::cipher::open(file, key, SQLITE_OPEN_READONLY);
  if (!db) {
    return "open failed: " + db.error().message;
  }
  return first_text(db->get(), sql);
}

}  // namespace mirevast::testing
