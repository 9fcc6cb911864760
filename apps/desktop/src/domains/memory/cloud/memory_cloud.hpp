#pragma once
// The organisation's table of memories at the hosted backend: reading all of it, and replacing
// the content of one memory. The organisation is always named in the query (percent-encoded,
// like the memory id), so a read or a change reaches only the signed-in account's rows.
//
// The list is read in pages: a backend with a row limit answers only part of a long list in one
// reply, and newest first that would silently drop the oldest memories.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

// One row of the hosted table "memories", as the front end and the agent receive it too.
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

const base::RecordForm<CloudMemoryRow>& cloud_memory_row_form();

// {"id", "type", "content", "confidence", "validationStatus", "source", "createdAt",
// "supersedesId"}; no value changed, a missing predecessor as null.
Json cloud_memory_item_json(const CloudMemoryRow& row);
Json cloud_memory_items_json(const std::vector<CloudMemoryRow>& rows);

inline constexpr std::size_t kCloudMemoryPageRows = 500;

// The rows newest first, each once. `complete` when the first page counted the list and that
// many rows were read: only then does a memory missing here mean it is gone.
struct CloudMemoryList {
  std::vector<CloudMemoryRow> rows;
  bool complete = false;
};

std::expected<CloudMemoryList, CloudMemoryError> read_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::size_t page_rows = kCloudMemoryPageRows);

// Every memory of the organisation, whatever its state, newest first.
std::expected<std::vector<CloudMemoryRow>, CloudMemoryError> list_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token);

// The changed row as the backend answers it (the last of the array); an id the organisation
// does not hold answers no row: "memory not found in this organization".
std::expected<CloudMemoryRow, CloudMemoryError> update_cloud_memory_content(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view memory_id,
    std::string_view content);

// The same with the members of `changes` (an object of columns) written instead.
std::expected<CloudMemoryRow, CloudMemoryError> update_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view memory_id,
    const Json& changes);

}  // namespace mirevast::memory
