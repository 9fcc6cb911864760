#pragma once
// The hosted operation register as the memory area uses it: deleting a memory under an
// operation id ("delete_memory_operation"), and asking what became of an operation id
// ("cancel_write_operation", which also makes sure an operation that has not happened never
// will). The same id names the request at the backend, so a lost answer can be asked for later.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

// "committed": the operation took effect, `result_id` names what it affected; "cancelled": it
// has not and never will.
struct OperationOutcome {
  std::string state;
  std::optional<std::string> result_id;
};

// One database function of the memory area: the organisation as "org_id" first, then the
// arguments; the answer read as an OperationOutcome.
std::expected<OperationOutcome, CloudMemoryError> call_memory_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& arguments);

// Success only for "committed" with the expected id, byte for byte.
std::expected<void, CloudMemoryError> check_operation_outcome(const OperationOutcome& outcome,
                                                              std::string_view expected_id);

std::expected<void, CloudMemoryError> request_memory_deletion(const cloud::CloudSettings& settings,
                                                              std::string_view access_token,
                                                              std::string_view memory_id,
                                                              std::string_view operation_id);

// The register's answer as it is; the caller judges it.
std::expected<OperationOutcome, CloudMemoryError> ask_operation_register(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id);

}  // namespace mirevast::memory
