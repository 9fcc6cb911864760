/*
 * Sends one action to the hosted memory function and reads back the memory it wrote. The create,
 * correct, confirm and reject calls each build their action body and pass it to written_memory,
 * which goes through call_memory_function and insists on a memory in the answer. Failures before
 * the request, in transport, by status and in reading the body each become a CloudMemoryError, so
 * callers handle a single error type. cloud_memory_form is the one description of a memory, used
 * for the single memory as well as for listed ones.
 */
#include "domains/memory/memory_function.hpp"

#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/memory/memory_service_call.hpp"

namespace mirevast::memory {

namespace {

using FunctionKind = CloudMemoryError::Kind;

// Errors are plain texts here; call_memory_function turns them into a malformed-answer error.
std::expected<MemoryResponseBody, std::string> read_response_body(std::string_view body) {
  MIREVAST_TRY(const Json value, cloud::read_answer_json(body));
  if (!value.is_object()) {
    return std::unexpected(base::not_a_record(value, "MemoryResponseBody"));
  }
  // A null list counts as absent, like a null "memory" below.
  if (value.contains("memories") && !value.at("memories").is_null()) {
    const Json& listed = value.at("memories");
    if (!listed.is_array()) {
      return std::unexpected(base::invalid_type_description(listed, "a sequence"));
    }
    // Parsed only to check the form: one bad entry fails the whole answer, even when "memory"
    // itself is good.
    for (const Json& memory : listed) {
      MIREVAST_TRY(base::parse_record_object(cloud_memory_form(), memory));
    }
  }
  // Only the form is checked. An answer with status 200 that holds just {"error": "x"} reads as a
  // body without a memory, which written_memory then reports as missing.
  if (value.contains("error")) {
    MIREVAST_TRY(base::read_json_optional_text(value.at("error")));
  }
  if (!value.contains("memory") || value.at("memory").is_null()) {
    return MemoryResponseBody{};
  }
  MIREVAST_TRY(auto memory, base::parse_record_object(cloud_memory_form(), value.at("memory")));
  return MemoryResponseBody{std::move(memory)};
}

// An empty body is valid for call_memory_function, so the demand for a memory is made here, once
// for the four actions.
std::expected<CloudMemory, CloudMemoryError> written_memory(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const Json& action) {
  MIREVAST_TRY(MemoryResponseBody answer, call_memory_function(settings, access_token, action));
  if (!answer.memory) {
    return std::unexpected(CloudMemoryError{FunctionKind::unexpected, "response missing memory"});
  }
  return std::move(*answer.memory);
}

}  // namespace

const base::RecordForm<CloudMemory>& cloud_memory_form() {
  using base::json_only_field;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const base::RecordForm<CloudMemory> form{
      "CloudMemory",
      {json_only_field("id", &CloudMemory::id, base::TextForm{}),
       json_only_field("type", &CloudMemory::type, base::TextForm{}),
       json_only_field("content", &CloudMemory::content, base::TextForm{}),
       json_only_field("confidence", &CloudMemory::confidence, base::RealForm{})}};
  return form;
}

std::expected<MemoryResponseBody, CloudMemoryError> call_memory_function(
    const cloud::CloudSettings& settings, std::string_view access_token, const Json& action) {
  // Checked before the request is built, so an unconfigured service causes no network traffic.
  if (!memory_service_configured(settings)) {
    return std::unexpected(CloudMemoryError{FunctionKind::not_configured, {}});
  }
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/memory";
  request.access_token.emplace(access_token);
  // Compact output with UTF-8 left unescaped. Invalid bytes are replaced with U+FFFD, where the
  // default handler would throw out of a function that reports its failures as values.
  request.json_body = action.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto answer =
      cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  // Stricter than a check for error statuses: a 201 or 204 is classified as a failure too.
  if (answer->status != 200) {
    return std::unexpected(classify_cloud_error(answer->status, answer->body));
  }
  auto body = read_response_body(answer->body);
  if (!body) {
    return std::unexpected(malformed_answer(body.error()));
  }
  return std::move(*body);
}

std::expected<CloudMemory, CloudMemoryError> post_memory_create(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view type,
    std::string_view content, std::string_view source, bool explicit_memory) {
  // Every inner pair starts with a string, so the JSON library reads the braces as an object and
  // not as an array of arrays.
  return written_memory(settings, access_token,
                        {{"action", "create"},
                         {"type", type},
                         {"content", content},
                         {"source", source},
                         {"explicit", explicit_memory}});
}

std::expected<CloudMemory, CloudMemoryError> post_memory_correction(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view supersedes_id, std::string_view content, std::string_view source) {
  // No type is sent with a correction, only the id it supersedes, the new content and the source.
  return written_memory(settings, access_token,
                        {{"action", "correct"},
                         {"supersedesId", supersedes_id},
                         {"content", content},
                         {"source", source}});
}

std::expected<CloudMemory, CloudMemoryError> confirm_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view memory_id) {
  return written_memory(settings, access_token, {{"action", "confirm"}, {"memoryId", memory_id}});
}

std::expected<CloudMemory, CloudMemoryError> reject_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view memory_id) {
  return written_memory(settings, access_token, {{"action", "reject"}, {"memoryId", memory_id}});
}

// Written by hand apart from cloud_memory_form, so a field added to the form does not appear here
// by itself.
Json serialize_cloud_memory(const CloudMemory& memory) {
  return {{"id", memory.id},
          {"type", memory.type},
          {"content", memory.content},
          {"confidence", memory.confidence}};
}

}  // namespace mirevast::memory
