#pragma once
// The trading note of a model's answer, from the turn's trading check: appended to the answer
// and sent as a "token", so what is shown equals what is stored. The security log files a
// flagged answer under the conversation's owner, which the chat reads for the check.

#include <cstdint>
#include <string>
#include <string_view>

#include "assistant/chat/chat_event_sink.hpp"
#include "db/pool.hpp"
#include "turn/answer_check.hpp"

namespace mirevast::chat {

// The note appended and sent; empty when the turn carried no trading rule. Never fails.
std::string_view flag_trading_advice(const turn::TradingCheck& check, bool trading_rule_added,
                                     std::string& answer, const ChatEventSink& sink,
                                     std::int64_t conversation_id, db::Pool& pool);

}  // namespace mirevast::chat
