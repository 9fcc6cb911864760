/*
 * Splices script digests, each written verbatim, into a copy of the constant policy.
 */
#include "shell/security_policy.hpp"

namespace mirevast::shell {

std::string policy_with_script_digests(std::span<const std::string_view> digests) {
  constexpr std::string_view kScriptSources = "script-src 'self'";
  std::string policy(kContentSecurityPolicy);
  std::string extra;
  for (std::string_view digest : digests) {
    extra += ' ';
    extra += digest;
  }
  // The constant must keep this exact text: a failed find would wrap to offset 16, near the
  // policy's start.
  policy.insert(policy.find(kScriptSources) + kScriptSources.size(), extra);
  return policy;
}

}  // namespace mirevast::shell
