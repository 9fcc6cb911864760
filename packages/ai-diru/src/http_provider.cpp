/*
 * Defers check and start until the returned future is waited on, and runs them on that thread;
 * provider and key text must live until then.
 */
#include "ai_diru/http_provider.hpp"

namespace mirevast::ai {

ConnectionCheck HttpProvider::check_connection(std::string_view api_key) const {
  return std::async(std::launch::deferred, [this, api_key] { return check(api_key); });
}

ChatStreamStart HttpProvider::chat_stream(std::string_view api_key, ChatRequest request) const {
  return std::async(std::launch::deferred, [this, api_key, request = std::move(request)]() mutable {
    return start(api_key, std::move(request));
  });
}

}  // namespace mirevast::ai
