#pragma once
// Where the local model server listens. A second setup on the same machine (a test's stand-in
// server, a model server on another port) sets MIREVAST_OLLAMA_URL; only addresses of this
// machine are taken, since the chat's messages travel to it in plain HTTP.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::runtime {

inline constexpr std::string_view kOllamaAddressVariable = "MIREVAST_OLLAMA_URL";

// The value without a trailing "/" when it is an http:// address of this machine; none
// otherwise (the caller keeps the server's usual address).
std::optional<std::string> usable_ollama_address(std::string_view value);

// From the environment: the variable's address, or the usual one when it is unset or unusable
// (which is logged).
std::string ollama_base_url();

}  // namespace mirevast::runtime
