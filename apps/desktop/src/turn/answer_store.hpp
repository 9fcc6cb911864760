#pragma once
// The storing of a turn's answer, lent to a stage by the part running the turn for a stage whose
// own writes and answer belong in one commit: the writes and the stored answer are kept both or
// neither, and the turn waits for the disk once. Any other answer is stored by that part after
// the stage ended the turn with it.

#include <sqlite3.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "turn/stage_error.hpp"

namespace mirevast::turn {

class AnswerStore {
 public:
  // The stage's writes on the connection given, and the text of the answer they give; none
  // when the turn goes on.
  using Writes = std::function<std::expected<std::optional<std::string>, StageError>(sqlite3*)>;

  virtual ~AnswerStore() = default;

  // Runs the writes in one transaction that also stores the answer they give. The stage then
  // ends the turn with that answer, which is sent and not stored again; a failure of the writes
  // rolls everything back and is what comes back.
  virtual std::expected<void, StageError> store_with(const Writes& writes) = 0;
};

}  // namespace mirevast::turn
