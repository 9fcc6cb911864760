#pragma once
// The note a trading answer gets when its turn carried the trading rule: a short footer, or,
// when the answer still gives a buy or sell directive, a stronger note and an entry in the
// security log. The note is streamed as one more piece, so what is shown equals what is stored.

#include <string_view>

#include "turn/answer_check.hpp"

namespace mirevast::answer_checks {

inline constexpr std::string_view kTradingFooter =
    "\n\n_Mirevast kann Fehler machen. Prüfe wichtige finanzielle Entscheidungen, bevor du "
    "danach handelst._";
inline constexpr std::string_view kTradingAdviceNote =
    "\n\n_Hinweis: Diese Antwort enthielt möglicherweise eine Handlungsempfehlung. Mirevast gibt "
    "keine Kauf-/Verkaufsempfehlungen — bitte als reine Wahrscheinlichkeits-einschätzung "
    "verstehen, nicht als Anweisung._";

// A security-log entry that cannot be written is logged as an error, and the note still given.
std::string_view trading_note(const turn::TradingFacts& facts);

}  // namespace mirevast::answer_checks
