/*
 * Chooses the failure by kind: database detail goes to the shared database failure, while the
 * cloud-linked kind answers with one fixed text and ignores its detail, so nothing technical
 * reaches the user there.
 */
#include "domains/memory/memory_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kCloudLinked =
    "Diese Erinnerung gehört zu deinem Cloud-Konto. Ändere sie dort über die "
    "Cloud-Gedächtnisfunktionen (Einstellungen → Gedächtnis → Cloud), sonst überschreibt der "
    "nächste Abgleich die Änderung.";

}  // namespace

commands::CommandError to_failure(const MemoryError& error) {
  if (error.kind == MemoryError::Kind::database) {
    return commands::database_failure(error.detail);
  }
  return commands::command_error(std::string(kCloudLinked));
}

}  // namespace mirevast::memory
