#pragma once
// A chat turn through send_message, on an encrypted live database, with the providers pointed
// at a loopback Ollama that records what it is asked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ai_diru/registry.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/ollama_double.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::chat {

class ChatTurnTest : public ::testing::Test {
 protected:
  ChatTurnTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
    point_ollama_at(ollama.base_url());
    commands.set_channels([this](const Json&) { return channel; });
  }

  void point_ollama_at(const std::string& base_url) {
    state.providers = ai::build_provider_registry({}, base_url);
  }

  Json send(Json args) {
    args["channel"] = 1;
    return commands.call("send_message", std::move(args));
  }

  Json event(std::size_t index) const { return Json::parse(channel->lines().at(index)); }

  // The model the provider was asked for and the last message it was given.
  std::pair<std::string, Json> last_request() const {
    const auto requests = ollama.requests();
    EXPECT_FALSE(requests.empty());
    const Json body = Json::parse(requests.back().body);
    return {body["model"], body["messages"].back()};
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
  test::OllamaDouble ollama;
  std::shared_ptr<testing::RecordingChannel> channel =
      std::make_shared<testing::RecordingChannel>();
};

}  // namespace mirevast::chat
