#pragma once
// The agent's model over the hosted AI chat of the signed-in account: each round goes out as
// one streamed request with the run's conversation, its tools and its id, and comes back as
// the model's text and the calls it proposed. Text is handed to a sink as it arrives (the chat
// shows it while the model writes); a raised cancel flag abandons the round within one wait
// slice. A round the service cut short, broke off or answered without streaming hands back no
// calls, so an interrupted step is never carried out.

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/model/agent_model.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "cloud/hosted_settings.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::agent {

inline constexpr std::string_view kNoToolFlow =
    "Dieses Backend unterstützt den Werkzeugablauf nicht.";

using ModelTextSink = std::function<void(std::string_view)>;

struct EdgeModelOptions {
  ModelTextSink text_sink = nullptr;                    // none: the text is only returned
  std::shared_ptr<std::atomic<bool>> cancel = nullptr;  // none: a round runs to its end
  cloud::HostedChatLimits limits = {};
};

class EdgeModel final : public AgentModel {
 public:
  EdgeModel(cloud::CloudSettings settings, platform::SecretText access_token,
            EdgeModelOptions options = {})
      : settings_(std::move(settings)),
        access_token_(std::move(access_token)),
        options_(std::move(options)) {}

  std::expected<ModelReply, std::string> complete(
      std::string_view run_id, const std::vector<Json>& conversation,
      const std::vector<ToolDefinition>& tools) override;

  // A round was refused because the session has run out (401): the caller signs the user out.
  bool session_expired() const { return session_expired_; }
  // The last round found no cloud to answer it (no connection, the service failing).
  bool unreachable() const { return unreachable_; }

 private:
  bool cancelled() const;

  cloud::CloudSettings settings_;
  platform::SecretText access_token_;
  EdgeModelOptions options_;
  bool session_expired_ = false;
  bool unreachable_ = false;
};

}  // namespace mirevast::agent
