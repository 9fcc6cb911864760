/*
 * Keeps two process-wide tables under one mutex: codecs by file name, and the first file bound to
 * each connection. Both hold weak pointers, so the registry keeps no codec alive and a lookup
 * gives null once the codec's owners are gone.
 */
#include "db/cipher/open_files.hpp"

#include <mutex>
#include <unordered_map>

namespace mirevast::db::cipher {
namespace {

struct MainDatabase {
  const void* file;
  std::weak_ptr<DatabaseCodec> codec;
};

struct Registry {
  std::mutex mutex;
  // Keyed by the pointer itself, not its text: an equal name in another buffer is another entry.
  std::unordered_map<const char*, std::weak_ptr<DatabaseCodec>> by_name;
  std::unordered_map<sqlite3*, MainDatabase> main_of;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void add_open_database(const char* name, const std::shared_ptr<DatabaseCodec>& codec) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.by_name[name] = codec;
}

void remove_open_database(const char* name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.by_name.erase(name);
}

std::shared_ptr<DatabaseCodec> find_open_database(const char* name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.by_name.find(name);
  return found == r.by_name.end() ? nullptr : found->second.lock();
}

std::shared_ptr<DatabaseCodec> bind_to_connection(sqlite3* db, const void* file,
                                                  const std::shared_ptr<DatabaseCodec>& codec) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const auto [entry, inserted] = r.main_of.try_emplace(db, MainDatabase{file, codec});
  // try_emplace leaves an existing entry alone, so the main file may bind again and still gets
  // null.
  if (inserted || entry->second.file == file)
    return nullptr;
  return entry->second.codec.lock();
}

void unbind_from_connection(sqlite3* db, const void* file) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.main_of.find(db);
  // Only the main file's own call drops the entry; an attached file that closes leaves it in
  // place.
  if (found != r.main_of.end() && found->second.file == file)
    r.main_of.erase(found);
}

}  // namespace mirevast::db::cipher
