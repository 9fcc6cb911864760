/*
 * Provides the steps around a hosted memory request: a settings check, the organisation lookup
 * that depends on it, and two translations of failures into CloudMemoryError. Each error kind is
 * picked here, so callers can tell missing settings, an unreachable service, an oversized answer
 * and an unexpected one apart.
 */
#include "domains/memory/memory_service_call.hpp"

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"

namespace mirevast::memory {

bool memory_service_configured(const cloud::CloudSettings& settings) {
  return cloud::is_configured(settings.supabase_url, settings.supabase_anon_key) &&
         cloud::is_configured(settings.functions_base_url, settings.supabase_anon_key);
}

CloudMemoryError transport_failure(const cloud::CloudError& error) {
  // The only kind kept apart, and it carries no detail; every other cloud error becomes
  // unreachable with its detail passed on.
  if (error.kind == cloud::CloudError::Kind::answer_too_large) {
    return {CloudMemoryError::Kind::answer_too_large, {}};
  }
  return {CloudMemoryError::Kind::unreachable, error.detail};
}

CloudMemoryError malformed_answer(std::string_view reader_message) {
  return {CloudMemoryError::Kind::unexpected,
          std::string(cloud::kMalformed) + std::string(reader_message)};
}

std::expected<std::string, CloudMemoryError> memory_organization(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // Checked before the lookup, so incomplete settings are reported as not_configured rather than
  // as a failed lookup.
  if (!memory_service_configured(settings)) {
    return std::unexpected(CloudMemoryError{CloudMemoryError::Kind::not_configured, {}});
  }
  auto organization = cloud::resolve_cloud_organization(access_token, settings);
  if (!organization) {
    return std::unexpected(CloudMemoryError{CloudMemoryError::Kind::unexpected,
                                            cloud::describe(organization.error())});
  }
  return std::move(*organization);
}

}  // namespace mirevast::memory
