#pragma once
// What every request to the hosted memory service shares: the three settings it needs, and how
// a failure on the way becomes a cloud memory error. Whatever keeps the organisation unknown
// is an unexpected answer, not a transport failure: the request itself was never sent.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

// The project address, the key and the functions address, each there once trimmed.
bool memory_service_configured(const cloud::CloudSettings& settings);

// A request that could not be sent or whose body could not be read.
CloudMemoryError transport_failure(const cloud::CloudError& error);

// An answer the reader could not take: "malformed response: " and its message.
CloudMemoryError malformed_answer(std::string_view reader_message);

// The signed-in account's organisation, after the configured check.
std::expected<std::string, CloudMemoryError> memory_organization(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::memory
