#pragma once
// The user's German text of a model provider's error: fixed for each case, naming a server's
// status but never the words of a library or a peer (a transport's "Couldn't resolve host
// name", a server's body), which describe_ai_error keeps for the log.

#include <string>

#include "ai_diru/ai_error.hpp"

namespace mirevast::ai {

std::string ai_error_user_text(const AiError& error);

}  // namespace mirevast::ai
