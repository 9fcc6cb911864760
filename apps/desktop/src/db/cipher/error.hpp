#pragma once
// The failure of a cipher operation: SQLite's result code and a text that never holds a key.

#include <string>

namespace mirevast::db::cipher {

struct Error {
  int code = 1;  // SQLITE_ERROR
  std::string message;
};

}  // namespace mirevast::db::cipher
