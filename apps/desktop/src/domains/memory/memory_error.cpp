#include "domains/memory/memory_error.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kCloudLinked =
    "Diese Erinnerung gehört zu deinem Cloud-Konto. Ändere sie dort über die "
    "Cloud-Gedächtnisfunktionen (Einstellungen → Gedächtnis → Cloud), sonst überschreibt der "
    "nächste Abgleich die Änderung.";

}  // namespace

MemoryError memory_error(const db::DbError& error) {
  return {MemoryError::Kind::database, error.message};
}

std::string describe(const MemoryError& error) {
  if (error.kind == MemoryError::Kind::database) {
    return "memory: database: " + error.detail;
  }
  return "memory: the memory mirrors a cloud memory and is not changed on this device";
}

commands::CommandError to_failure(const MemoryError& error) {
  if (error.kind == MemoryError::Kind::database) {
    return commands::database_failure(error.detail);
  }
  return commands::command_error(std::string(kCloudLinked));
}

}  // namespace mirevast::memory
