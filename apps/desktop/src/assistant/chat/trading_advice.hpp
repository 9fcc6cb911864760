#pragma once
// The note a trading answer gets when its turn carried the trading rule: a short footer, or,
// when the answer still gives a buy or sell directive, a stronger note and an entry in the
// security log. The note is streamed as one more piece, so what is shown equals what is stored.

#include <string>
#include <string_view>

#include "assistant/chat/chat_event_sink.hpp"
#include "db/pool.hpp"

namespace mirevast::chat {

inline constexpr std::string_view kTradingFooter =
    "\n\n_Mirevast kann Fehler machen. Prüfe wichtige finanzielle Entscheidungen, bevor du "
    "danach handelst._";
inline constexpr std::string_view kTradingAdviceNote =
    "\n\n_Hinweis: Diese Antwort enthielt möglicherweise eine Handlungsempfehlung. Mirevast gibt "
    "keine Kauf-/Verkaufsempfehlungen — bitte als reine Wahrscheinlichkeits-einschätzung "
    "verstehen, nicht als Anweisung._";

enum class TradingNote { none, footer, advice_note };

// Appends the note to the answer and sends it as a "token". Never fails: the answer has been
// shown already, so a security-log entry that cannot be written is logged as an error and the
// note is still sent and the answer still stored.
TradingNote flag_trading_advice(bool trading_rule_added, std::string& answer,
                                const ChatEventSink& sink, std::int64_t conversation_id,
                                db::Pool& pool);

}  // namespace mirevast::chat
