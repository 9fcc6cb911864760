/*
 * Creates a memory through the cloud's function endpoint and lists the organisation's memories
 * from the hosted table. Both calls first check that the settings are complete, then send one
 * request with the user's token and sort each failure into a CloudMemoryError kind: not
 * configured, unreachable, or whatever the status and body are classified as. Answers are read
 * through record forms, so one of the wrong shape becomes an unexpected error and not a partly
 * filled record.
 */
#include "domains/memory/memory_cloud.hpp"

#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"

namespace mirevast::memory {

namespace {

using Kind = CloudMemoryError::Kind;

// Each column here has a field of the same name in cloud_memory_row_form. A column added to or
// taken from one has to change in the other as well.
constexpr std::string_view kRowColumns =
    "id,type,content,confidence,validation_status,source,created_at,supersedes_id";

// The project address, the key and the functions address, each there once trimmed.
bool memory_service_configured(const cloud::CloudSettings& settings) {
  // Listing uses this check too, so it answers not_configured even when only the functions address
  // is missing.
  return cloud::is_configured(settings.supabase_url, settings.supabase_anon_key) &&
         cloud::is_configured(settings.functions_base_url, settings.supabase_anon_key);
}

// For requests that brought no answer at all; an answer with a bad status goes to
// classify_cloud_error instead.
CloudMemoryError transport_failure(const cloud::CloudError& error) {
  return {Kind::unreachable, error.detail};
}

// The answer's "memory", or none. A "memories" list must read as well, though nothing uses it,
// and an "error" must be a text.
std::expected<std::optional<CloudMemory>, std::string> read_answer_memory(std::string_view body) {
  MIREVAST_TRY(const Json value, cloud::read_answer_json(body));
  if (!value.is_object()) {
    return std::unexpected(base::not_a_record(value, "MemoryResponseBody"));
  }
  // A missing list and a null one are both accepted, but one malformed entry makes the whole
  // answer fail, even if "memory" itself is fine.
  if (value.contains("memories") && !value.at("memories").is_null()) {
    const Json& listed = value.at("memories");
    if (!listed.is_array()) {
      return std::unexpected(base::invalid_type_description(listed, "a sequence"));
    }
    for (const Json& memory : listed) {
      MIREVAST_TRY(base::parse_record_object(cloud_memory_form(), memory));
    }
  }
  if (value.contains("error")) {
    MIREVAST_TRY(base::read_json_optional_text(value.at("error")));
  }
  // No memory is not a reading error: the caller gets an empty optional and words its own message,
  // while a malformed memory fails with the form's description.
  if (!value.contains("memory") || value.at("memory").is_null()) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto memory, base::parse_record_object(cloud_memory_form(), value.at("memory")));
  return memory;
}

}  // namespace

const base::RecordForm<CloudMemory>& cloud_memory_form() {
  using base::json_only_field;
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const base::RecordForm<CloudMemory> form{
      "CloudMemory",
      {json_only_field("id", &CloudMemory::id, base::TextForm{}),
       json_only_field("type", &CloudMemory::type, base::TextForm{}),
       json_only_field("content", &CloudMemory::content, base::TextForm{}),
       json_only_field("confidence", &CloudMemory::confidence, base::RealForm{})}};
  return form;
}

const base::RecordForm<CloudMemoryRow>& cloud_memory_row_form() {
  using base::json_only_field;
  using Row = CloudMemoryRow;
  static const base::RecordForm<Row> form{
      "MemoryFullRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("type", &Row::type, base::TextForm{}),
       json_only_field("content", &Row::content, base::TextForm{}),
       json_only_field("confidence", &Row::confidence, base::RealForm{}),
       json_only_field("validation_status", &Row::validation_status, base::TextForm{}),
       json_only_field("source", &Row::source, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{}),
       json_only_field("supersedes_id", &Row::supersedes_id, base::OptionalTextForm{})}};
  return form;
}

// Sends one create request and gives back the memory as the service answered it. Nothing is stored
// locally here, and a failed request is not sent again.
std::expected<CloudMemory, CloudMemoryError> post_memory_create(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view type,
    std::string_view content, std::string_view source, bool explicit_memory) {
  if (!memory_service_configured(settings)) {
    return std::unexpected(CloudMemoryError{Kind::not_configured, {}});
  }
  const Json body{{"action", "create"},
                  {"type", type},
                  {"content", content},
                  {"source", source},
                  {"explicit", explicit_memory}};
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/memory";
  request.access_token = std::string(access_token);
  // Compact output with non-ASCII characters left as they are. The replace handler swaps invalid
  // UTF-8 in the content for the replacement character, where the default handler would throw.
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto answer =
      cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  // Stricter than the listing below: anything but 200 counts as a failure, so even a 201 or 204
  // goes to the classifier.
  if (answer->status != 200) {
    return std::unexpected(classify_cloud_error(answer->status, answer->body));
  }
  auto memory = read_answer_memory(answer->body);
  if (!memory) {
    return std::unexpected(
        CloudMemoryError{Kind::unexpected, std::string(cloud::kMalformed) + memory.error()});
  }
  // The outer value says that the answer could be read, the inner one whether it held a memory. An
  // answer such as {} passes the first test and ends here.
  if (!*memory) {
    return std::unexpected(CloudMemoryError{Kind::unexpected, "response missing memory"});
  }
  // The first dereference opens the expected, the second the optional inside it; the move avoids
  // copying the texts.
  return std::move(**memory);
}

// Needs two steps in order, since the rows are asked for by organisation: the organisation is
// resolved from the token first, and only then can the path be built. No memories give an empty
// list, not an error.
std::expected<std::vector<CloudMemoryRow>, CloudMemoryError> list_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  if (!memory_service_configured(settings)) {
    return std::unexpected(CloudMemoryError{Kind::not_configured, {}});
  }
  // Whatever keeps the organisation unknown is an unexpected answer, not a transport failure.
  auto organization = cloud::resolve_cloud_organization(access_token, settings);
  if (!organization) {
    return std::unexpected(
        CloudMemoryError{Kind::unexpected, cloud::describe(organization.error())});
  }
  cloud::HostedRequest request;
  // Newest first, by creation time. The method is left at the request's default, unlike the create
  // call, which sets POST.
  request.path =
      cloud::organization_rows_path("memories", kRowColumns, *organization, "created_at.desc");
  request.access_token = std::string(access_token);
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  if (cloud::is_error_status(answer->status)) {
    return std::unexpected(classify_cloud_error(answer->status, answer->body));
  }
  // One row that does not fit the form fails the whole list; there is no partial result.
  auto rows = cloud::parse_row_list(answer->status, answer->body, cloud_memory_row_form());
  if (!rows) {
    return std::unexpected(CloudMemoryError{Kind::unexpected, rows.error().detail});
  }
  return std::move(*rows);
}

}  // namespace mirevast::memory
