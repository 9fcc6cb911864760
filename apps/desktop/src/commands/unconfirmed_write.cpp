/*
 * Recognises an unreachable cloud by a fixed phrase in the German message, so rewording that
 * message where it is made ends the marking.
 */
#include "commands/unconfirmed_write.hpp"

namespace mirevast::commands {

namespace {

constexpr std::string_view kUnreachableMark = "Cloud nicht erreichbar";

}  // namespace

CommandError flag_unconfirmed_write(CommandError error) {
  if (error.message.find(kUnreachableMark) != std::string::npos) {
    error.code = "unconfirmed_write";
  }
  return error;
}

}  // namespace mirevast::commands
