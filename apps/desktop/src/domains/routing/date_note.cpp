/*
 * Wraps the date arithmetic as a context source whose reader runs on the question of a request;
 * when no result can be computed, the share keeps its default text.
 */
#include "domains/routing/date_note.hpp"

#include "domains/routing/date_math.hpp"

namespace mirevast::routing {

turn::ContextSource date_note_source() {
  return {.name = "date_arithmetic",
          .place = turn::ContextPlace::instruction,
          .read = [](const turn::ContextRequest& request) {
            turn::ContextShare share;
            if (auto offset = resolve_date_offset(request.question)) {
              share.text = format_date_arithmetic_note(*offset);
            }
            return share;
          }};
}

}  // namespace mirevast::routing
