#include "domains/chat/trade_directives.hpp"

#include <array>
#include <string>

#include "base/unicode_case.hpp"

namespace mirevast::chat {

namespace {

constexpr std::array<std::string_view, 34> kDirectives = {
    "kaufe jetzt",
    "kauf jetzt",
    "verkaufe jetzt",
    "verkauf jetzt",
    "jetzt verkaufen",
    "jetzt kaufen",
    "solltest kaufen",
    "solltest verkaufen",
    "solltest jetzt kaufen",
    "solltest jetzt verkaufen",
    "ich würde long gehen",
    "ich würde short gehen",
    "ich würde reingehen",
    "ich würde jetzt reingehen",
    "geh long",
    "geh short",
    "shorte das",
    "shorte jetzt",
    "long entry hier",
    "short entry hier",
    "perfekte einstieg",
    "perfekter einstieg",
    "jetzt einsteigen",
    "jetzt der einstieg",
    "kaufen wäre sinnvoll",
    "verkaufen wäre sinnvoll",
    "buy now",
    "sell now",
    "go long",
    "go short",
    "you should buy",
    "you should sell",
    "perfect entry",
    "enter now",
};

}  // namespace

std::vector<std::string_view> find_trade_directives(std::string_view text) {
  const std::string lowered = base::to_lower(text);
  std::vector<std::string_view> found;
  for (std::string_view directive : kDirectives) {
    if (lowered.find(directive) != std::string::npos) {
      found.push_back(directive);
    }
  }
  return found;
}

}  // namespace mirevast::chat
