/*
 * Calls database functions of the hosted backend and reads each answer as a state with an optional
 * result id. call_memory_rpc does the transport and parsing and accepts whatever state comes back;
 * judging it is a separate step. request_memory_deletion takes that step through
 * check_operation_outcome, while ask_operation_register hands the outcome on unjudged, because
 * there a state other than "committed" is an answer and not a failure.
 */
#include "domains/memory/memory_register.hpp"

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/memory/memory_service_call.hpp"

namespace mirevast::memory {

namespace {

using RegisterKind = CloudMemoryError::Kind;

const base::RecordForm<OperationOutcome>& operation_outcome_form() {
  using base::json_only_field;
  // result_id is optional, so an operation that affected nothing can still be read.
  static const base::RecordForm<OperationOutcome> form{
      "OperationOutcome",
      {json_only_field("state", &OperationOutcome::state, base::TextForm{}),
       json_only_field("result_id", &OperationOutcome::result_id, base::OptionalTextForm{})}};
  return form;
}

}  // namespace

std::expected<OperationOutcome, CloudMemoryError> call_memory_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& arguments) {
  // Resolved first: without an organisation the call fails before the request is sent.
  MIREVAST_TRY(const std::string organization, memory_organization(settings, access_token));
  Json body{{"org_id", organization}};
  // Arguments are written over the body, so one named "org_id" would replace the organisation.
  for (const auto& [name, value] : arguments.items()) {
    body[name] = value;
  }
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/rest/v1/rpc/" + std::string(function);
  request.access_token.emplace(access_token);
  // Invalid UTF-8 is replaced instead of making the dump throw.
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  // Any status that does not count as an error goes on to parsing, unlike the memory function,
  // which accepts 200 alone.
  if (cloud::is_error_status(answer->status)) {
    return std::unexpected(classify_cloud_error(answer->status, answer->body));
  }
  auto value = cloud::read_answer_json(answer->body);
  // An unreadable body and a body of the wrong form are both reported as unexpected, with the
  // reader's text as detail.
  if (!value) {
    return std::unexpected(CloudMemoryError{RegisterKind::unexpected, value.error()});
  }
  auto outcome = base::parse_record_object(operation_outcome_form(), *value);
  if (!outcome) {
    return std::unexpected(CloudMemoryError{RegisterKind::unexpected, outcome.error()});
  }
  return std::move(*outcome);
}

std::expected<void, CloudMemoryError> check_operation_outcome(const OperationOutcome& outcome,
                                                              std::string_view expected_id) {
  if (outcome.state == "committed") {
    // An absent result_id never equals the expected id, so "committed" without one fails too.
    if (outcome.result_id == expected_id) {
      return {};
    }
    return std::unexpected(
        CloudMemoryError{RegisterKind::unexpected, "Die Antwort gehört zu einem anderen Vorgang."});
  }
  // Reached for "cancelled" and for any unknown state, which is named in the text.
  return std::unexpected(
      CloudMemoryError{RegisterKind::unexpected,
                       "Der Vorgang wurde nicht ausgeführt (Status " + outcome.state + ")."});
}

std::expected<void, CloudMemoryError> request_memory_deletion(const cloud::CloudSettings& settings,
                                                              std::string_view access_token,
                                                              std::string_view memory_id,
                                                              std::string_view operation_id) {
  MIREVAST_TRY(const OperationOutcome outcome,
               call_memory_rpc(settings, access_token, "delete_memory_operation",
                               {{"p_memory_id", memory_id}, {"p_operation_id", operation_id}}));
  // The deletion must report the memory's own id as its result, not the operation id.
  return check_operation_outcome(outcome, memory_id);
}

std::expected<OperationOutcome, CloudMemoryError> ask_operation_register(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id) {
  return call_memory_rpc(settings, access_token, "cancel_write_operation",
                         {{"p_operation_id", operation_id}});
}

}  // namespace mirevast::memory
