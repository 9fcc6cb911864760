#pragma once
// The mentor's focus as the recurring mentor check reads it. The two domains stay apart: the
// composition root hands the automation service this binding, which asks the mentor for an
// account's ranked focus on a day and passes on each entry's key, title and reason for its place.

#include <memory>

namespace mirevast::automation {
class MentorFocusSource;
}

namespace mirevast::app {

std::shared_ptr<automation::MentorFocusSource> mentor_focus_binding();

}  // namespace mirevast::app
