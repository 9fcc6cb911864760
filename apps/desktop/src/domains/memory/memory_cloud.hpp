#pragma once
// The memories of the signed-in account at the hosted memory service: creating one through the
// memory function (the functions address followed by "/memory") and listing the organisation's
// table of memories. The function's body carries no organisation: the bearer token says whose
// memories are meant.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/memory/cloud_memory_error.hpp"

namespace mirevast::memory {

// A memory as the memory function answers it.
struct CloudMemory {
  std::string id;
  std::string type;
  std::string content;
  double confidence = 0;
};

// One row of the hosted table "memories".
struct CloudMemoryRow {
  std::string id;
  std::string type;
  std::string content;
  double confidence = 0;
  std::string validation_status;
  std::string source;
  std::string created_at;
  std::optional<std::string> supersedes_id;
};

const base::RecordForm<CloudMemory>& cloud_memory_form();
const base::RecordForm<CloudMemoryRow>& cloud_memory_row_form();

// The action "create"; only status 200 with a "memory" in the answer is a success.
std::expected<CloudMemory, CloudMemoryError> post_memory_create(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view type,
    std::string_view content, std::string_view source, bool explicit_memory);

// Every memory of the organisation, whatever its state, newest first.
std::expected<std::vector<CloudMemoryRow>, CloudMemoryError> list_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::memory
