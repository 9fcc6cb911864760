#include "assistant/chat/answer_provider.hpp"

namespace mirevast::chat {

AnswerProvider choose_answer_provider(const ai::ProviderRegistry& providers,
                                      const ConversationRecord& conversation,
                                      const settings::ProviderSettings& settings) {
  if (const ai::AiProvider* own = providers.find(conversation.provider)) {
    return {own, conversation.model};
  }
  return {providers.find(settings.active_provider), settings::active_provider_model(settings)};
}

}  // namespace mirevast::chat
