#include "support/chat_stream_reading.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirevast::test {

std::vector<ai::ChatStreamResult> read_all(ai::ChatStream& stream) {
  std::vector<ai::ChatStreamResult> results;
  while (auto result = stream.next()) {
    results.push_back(std::move(*result));
  }
  return results;
}

std::string joined_text(const std::vector<ai::ChatStreamResult>& results) {
  std::string text;
  for (const auto& result : results) {
    if (result) {
      if (const auto* piece = std::get_if<ai::ChatStreamItem::Text>(&result->value)) {
        text += piece->text;
      }
    }
  }
  return text;
}

ai::ChatStreamItem text_item(std::string text) {
  return ai::ChatStreamItem{ai::ChatStreamItem::Text{std::move(text)}};
}

ai::ChatStreamItem done_item(std::optional<ai::TokenUsage> usage) {
  return ai::ChatStreamItem{ai::ChatStreamItem::Done{usage}};
}

ai::ChatStreamItem cut_off_item() {
  return ai::ChatStreamItem{ai::ChatStreamItem::CutOff{}};
}

std::string closed_port_origin() {
  // Bound and closed without listening, so a connection attempt is refused.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace mirevast::test
