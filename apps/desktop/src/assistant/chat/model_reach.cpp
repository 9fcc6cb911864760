#include "assistant/chat/model_reach.hpp"

#include <chrono>
#include <optional>

#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kCloudRoad = "cloud";
// The address a turn's hosted chat posts to; asked with GET, which it need not take to answer.
constexpr std::string_view kHostedChatPath = "/ai-chat";

// Shorter than any shared client's: the status bar wants its answer within two seconds.
const net::HttpClient& reach_client() {
  static const net::HttpClient client(net::HttpTimeouts{.connect = std::chrono::milliseconds(1'500),
                                                        .total = std::chrono::milliseconds(1'800),
                                                        .idle = std::nullopt});
  return client;
}

bool hosted_chat_answers(const cloud::CloudSettings& settings) {
  cloud::HostedRequest request;
  request.path = std::string(kHostedChatPath);
  const auto answer = cloud::exchange_hosted(settings.functions_base_url,
                                             settings.supabase_anon_key, request, reach_client());
  return answer && answer->status < 500;
}

bool answered(const ai::AiError& failure) {
  switch (failure.kind) {
    case ai::AiErrorKind::Network:
    case ai::AiErrorKind::LocalUnavailable:
    case ai::AiErrorKind::Server:
    case ai::AiErrorKind::AnswerTooSlow:
      return false;
    default:
      return true;
  }
}

// Asked for its models without a key: a provider that wants one answers that it is missing.
bool provider_answers(const ai::AiProvider& provider) {
  const auto checked = provider.check_connection("").get();
  return checked || answered(checked.error());
}

// What a turn would go to, read with the connection given back before anything is asked.
struct Road {
  std::optional<cloud::CloudSettings> hosted;  // signed in where the hosted chat answers
  runtime::ProviderChoice provider;
};

std::expected<Road, db::DbError> read_road(sqlite3* db, const ChatService& chat, bool signed_in) {
  if (signed_in) {
    MIREVAST_TRY(cloud::CloudSettings settings, cloud::load_cloud_settings(db));
    if (cloud::functions_configured(settings)) {
      return Road{std::move(settings), {}};
    }
  }
  MIREVAST_TRY(runtime::ProviderChoice choice, chat.provider.choice(db));
  return Road{std::nullopt, std::move(choice)};
}

}  // namespace

std::expected<ModelReach, ChatError> check_model_reach(runtime::AppState& state, bool signed_in) {
  const ChatService& chat = state.service<ChatService>();
  MIREVAST_TRY(const Road road, with_turn_connection(state, [&](sqlite3* db) {
                 return read_road(db, chat, signed_in);
               }));
  if (road.hosted) {
    return ModelReach{std::string(kCloudRoad), hosted_chat_answers(*road.hosted)};
  }
  const ai::AiProvider* const provider = state.providers.find(road.provider.provider_id);
  return ModelReach{road.provider.provider_id, provider != nullptr && provider_answers(*provider)};
}

}  // namespace mirevast::chat
