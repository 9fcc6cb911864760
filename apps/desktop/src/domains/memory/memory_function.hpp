#pragma once
// The hosted memory function (the functions address followed by "/memory"): every write that
// creates a cloud memory or changes its validation status is one POST of an action body, and
// the function answers with the memory it wrote. The body carries no organisation: the bearer
// token says whose memories are meant. Only status 200 with a "memory" is a success.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

// A memory as the memory function answers it.
struct CloudMemory {
  std::string id;
  std::string type;
  std::string content;
  double confidence = 0;
};

const base::RecordForm<CloudMemory>& cloud_memory_form();

// The function's answer: its "memory", when it holds one. A "memories" list must read as well,
// though nothing uses it, and an "error" must be a text.
struct MemoryResponseBody {
  std::optional<CloudMemory> memory;
};

// The one road to the function.
std::expected<MemoryResponseBody, CloudMemoryError> call_memory_function(
    const cloud::CloudSettings& settings, std::string_view access_token, const Json& action);

// The four actions; an answer without "memory" is "response missing memory".
std::expected<CloudMemory, CloudMemoryError> post_memory_create(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view type,
    std::string_view content, std::string_view source, bool explicit_memory);
// A new memory that supersedes the one with the cloud id `supersedes_id`.
std::expected<CloudMemory, CloudMemoryError> post_memory_correction(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view supersedes_id, std::string_view content, std::string_view source);
std::expected<CloudMemory, CloudMemoryError> confirm_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view memory_id);
std::expected<CloudMemory, CloudMemoryError> reject_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view memory_id);

// {"id", "type", "content", "confidence"}: how confirm, reject and correct answer the front end.
Json serialize_cloud_memory(const CloudMemory& memory);

}  // namespace mirevast::memory
