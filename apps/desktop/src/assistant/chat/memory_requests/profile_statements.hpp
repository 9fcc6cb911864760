#pragma once
// The last memory stage of a chat turn that no memory request answered: what the owner says
// about themselves goes to the learning store every time, and, while the memories are kept on
// this device (nobody is signed in), straight into them as well. Nothing here stops the turn:
// every failure is only logged.

#include <string_view>

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

void observe_profile_statements(runtime::AppState& state, std::string_view scope,
                                bool memories_on_device, std::string_view message);

}  // namespace mirevast::chat
