#pragma once
// SQLite opens a database file (and, for ATTACH, reads its schema) inside one call, so the key
// must reach the VFS before that call: a KeyHandoff lends it to the next database file that
// the same thread opens through the VFS. Being per thread, two threads opening at once cannot
// take each other's key.

#include <optional>

#include "db/cipher/key.hpp"

namespace mirevast::db::cipher {

// What the opener asked for: a key, or explicitly none (a plain file).
struct HandedKey {
  std::optional<Key> key;
};

class KeyHandoff {
 public:
  explicit KeyHandoff(const std::optional<Key>& key);
  // Drops the key if no file took it.
  ~KeyHandoff();
  KeyHandoff(const KeyHandoff&) = delete;
  KeyHandoff& operator=(const KeyHandoff&) = delete;
};

// Called by the VFS when it opens a database file: the handed key, once.
std::optional<HandedKey> claim_handed_key();

}  // namespace mirevast::db::cipher
