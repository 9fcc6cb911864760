/*
 * Chooses the model server's base address: usable_ollama_address() judges the variable's value,
 * and ollama_base_url() falls back to ai::kOllamaBaseUrl with a warning that names the variable
 * but not its value.
 */
#include "runtime/ollama_address.hpp"

#include <cstdlib>

#include "ai_diru/ollama/client.hpp"
#include "logging/logging.hpp"
#include "net/http_client.hpp"

namespace mirevast::runtime {

namespace {

constexpr std::string_view kTarget = "mirevast::runtime";

}  // namespace

std::optional<std::string> usable_ollama_address(std::string_view value) {
  // One slash at most is removed, before the checks, so the returned address is the text that was
  // checked.
  if (value.ends_with('/')) {
    value.remove_suffix(1);
  }
  if (!value.starts_with("http://") || !net::is_loopback_url(value)) {
    return std::nullopt;
  }
  return std::string(value);
}

std::string ollama_base_url() {
  const char* value = std::getenv(std::string(kOllamaAddressVariable).c_str());
  if (value == nullptr) {
    return std::string(ai::kOllamaBaseUrl);
  }
  if (auto address = usable_ollama_address(value)) {
    return std::move(*address);
  }
  logging::warn(kTarget, "ignoring the local model server address: not on this machine",
                {{"variable", std::string(kOllamaAddressVariable)}});
  return std::string(ai::kOllamaBaseUrl);
}

}  // namespace mirevast::runtime
