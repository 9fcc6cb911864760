/*
 * Pairs the provider it picks with the model name from the same source, so one provider is never
 * handed the other's model.
 */
#include "assistant/chat/answer_provider.hpp"

namespace mirevast::chat {

AnswerProvider choose_answer_provider(const ai::ProviderRegistry& providers,
                                      const ConversationRecord& conversation,
                                      const runtime::ProviderChoice& active) {
  if (const ai::AiProvider* own = providers.find(conversation.provider)) {
    return {own, conversation.model};
  }
  return {providers.find(active.provider_id), active.model};
}

}  // namespace mirevast::chat
