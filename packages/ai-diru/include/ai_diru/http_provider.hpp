#pragma once
// What the three providers are made of: a base address, an HTTP client of their own and the
// log sink. The base turns their blocking calls into the interface's deferred futures.

#include <string>

#include "ai_diru/log_sink.hpp"
#include "ai_diru/provider.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

struct ProviderWiring {
  std::string base_url;  // no trailing slash
  net::HttpClient client;
  LogSink log;
};

class HttpProvider : public AiProvider {
 public:
  ConnectionCheck check_connection(std::string_view api_key) const final;
  ChatStreamStart chat_stream(std::string_view api_key, ChatRequest request) const final;

 protected:
  explicit HttpProvider(ProviderWiring wiring) : wiring_(std::move(wiring)) {}

  virtual std::expected<void, AiError> check(std::string_view api_key) const = 0;
  virtual std::expected<ChatStream, AiError> start(std::string_view api_key,
                                                   ChatRequest request) const = 0;

  ProviderWiring wiring_;
};

}  // namespace mirevast::ai
