#include "domains/chat/answer_provider.hpp"

namespace mirevast::chat {

std::string new_conversation_model(const settings::ProviderSettings& settings) {
  if (settings.active_provider == "ollama") {
    return settings.ollama_model;
  }
  if (settings.active_provider == "anthropic") {
    return "claude-sonnet-4-5";
  }
  return "gpt-4o-mini";
}

AnswerProvider choose_answer_provider(const ai::ProviderRegistry& providers,
                                      const ConversationRecord& conversation,
                                      const settings::ProviderSettings& settings) {
  if (const ai::AiProvider* own = providers.find(conversation.provider)) {
    return {own, conversation.model};
  }
  return {providers.find(settings.active_provider), new_conversation_model(settings)};
}

}  // namespace mirevast::chat
