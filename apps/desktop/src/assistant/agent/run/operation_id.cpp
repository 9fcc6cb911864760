#include "assistant/agent/run/operation_id.hpp"

#include "base/canonical_json.hpp"
#include "base/sha256.hpp"

namespace mirevast::agent {

namespace {

constexpr char kSeparator = '\x1f';
constexpr std::size_t kIdDigits = 32;

}  // namespace

std::string arguments_digest(const Json& arguments) {
  return base::sha256_hex(base::canonical_json(arguments));
}

std::string derive_operation_id(std::string_view run_id, std::string_view tool,
                                const Json& arguments) {
  std::string hashed;
  hashed.reserve(run_id.size() + tool.size() + 66);
  hashed.append(run_id);
  hashed += kSeparator;
  hashed.append(tool);
  hashed += kSeparator;
  hashed += arguments_digest(arguments);
  return "op-" + base::sha256_hex(hashed).substr(0, kIdDigits);
}

}  // namespace mirevast::agent
