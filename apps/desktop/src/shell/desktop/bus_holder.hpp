#pragma once
// The program that holds the application's name on the session bus, asked before this start is
// handed to it. The toolkit's hand-over waits for the holder's answer without end, so a holder
// that was stopped or hangs would keep every later start waiting without a word.

#include <optional>
#include <string>

namespace mirevast::shell {

// Nothing when nobody holds the name, when there is no bus, or when the holder's main loop
// answers within hand_over_wait(); otherwise the German text that it does not, with its process
// id.
std::optional<std::string> unanswering_bus_holder(const std::string& application_id);

}  // namespace mirevast::shell
