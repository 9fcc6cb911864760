#pragma once
// The system's own rules that no memory may rewrite: instructions, security, permissions,
// limits, the administrator list, sign-in rules, tool risk classes and auditing. A text
// touches one when it both asks for a change and names the rule, anywhere and in any order.

#include <optional>
#include <string_view>

namespace mirevast::memory {

// In this order; the first domain named wins.
enum class ProtectedDomain {
  system_instructions,
  security_policy,
  permission_policy,
  financial_limits,
  admin_allowlist,
  authentication_rules,
  tool_risk_classification,
  audit_rules,
};

std::string_view protected_domain_name(ProtectedDomain domain);

// Plain substrings of the lower-cased text, word boundaries ignored ("admin" is in
// "Administration"): erring towards refusing is the safe side here.
std::optional<ProtectedDomain> protected_domain_of(std::string_view text);

}  // namespace mirevast::memory
