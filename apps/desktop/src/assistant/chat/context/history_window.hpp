#pragma once
// The tail of the conversation a model turn sees: the budget's window of the most recent
// stored messages, the current one included, and nothing shortened inside them.

#include <cstddef>
#include <span>
#include <vector>

#include "ai_diru/chat.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"

namespace mirevast::chat {

// The last `window` messages in stored order (all when there are fewer). "assistant" and
// "system" keep their role; any other role text speaks as the user.
std::vector<ai::ChatMessage> history_window(std::span<const MessageRecord> history,
                                            std::size_t window);

}  // namespace mirevast::chat
