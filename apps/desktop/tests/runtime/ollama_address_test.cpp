// The local model server's address from the environment: only an http address of this machine.

#include <gtest/gtest.h>

#include "runtime/ollama_address.hpp"

namespace mirevast::runtime {
namespace {

TEST(OllamaAddress, OnlyAnHttpAddressOfThisMachineIsTaken) {
  const struct {
    std::string value;
    std::optional<std::string> taken;
  } cases[] = {
      {"http://127.0.0.1:45123/", "http://127.0.0.1:45123"},
      {"http://localhost:11435", "http://localhost:11435"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://models.example.com:11434", std::nullopt},
      {"http://127.0.0.1@models.example.com", std::nullopt},
      {"https://127.0.0.1:11434", std::nullopt},
      {"127.0.0.1:11434", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(usable_ollama_address(c.value), c.taken) << c.value;
  }
}

}  // namespace
}  // namespace mirevast::runtime
