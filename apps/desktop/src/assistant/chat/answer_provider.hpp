#pragma once
// Which provider answers a turn, with which model. A conversation keeps the provider and model
// it was started with, so switching the default provider does not send the old model name to
// a provider that does not know it.

#include <string>

#include "ai_diru/registry.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "runtime/model_provider.hpp"

namespace mirevast::chat {

struct AnswerProvider {
  const ai::AiProvider* provider = nullptr;  // nullptr: neither provider is registered
  std::string model;
};

// The conversation's own provider and model when that provider is registered, else the active
// provider with its model for new conversations.
AnswerProvider choose_answer_provider(const ai::ProviderRegistry& providers,
                                      const ConversationRecord& conversation,
                                      const runtime::ProviderChoice& active);

}  // namespace mirevast::chat
