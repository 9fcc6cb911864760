/*
 * Maps a database error to a stage error, keeping a missing row apart from every other failure.
 */
#include "turn/stage_error.hpp"

namespace mirevast::turn {

StageError stage_error(const db::DbError& error) {
  const bool missing = error.kind == db::DbErrorKind::row_not_found;
  return {missing ? StageError::Code::row_not_found : StageError::Code::database, error.message};
}

}  // namespace mirevast::turn
