/*
 * Registers a synchronous command that answers with the fixed provider list and ignores its call
 * argument.
 */
#include "domains/news/news_commands.hpp"

#include "domains/news/news_providers.hpp"

namespace mirevast::news {

void register_news_commands(commands::CommandRegistry& registry) {
  registry.add({"list_news_providers", commands::Kind::sync, commands::Subsystem::core, false,
                [](commands::Call&) -> commands::Outcome { return news_providers_json(); }});
}

}  // namespace mirevast::news
