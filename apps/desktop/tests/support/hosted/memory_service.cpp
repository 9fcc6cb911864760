/*
 * Adds the memory tables to a backend and answers the calls that create, correct, judge and delete
 * memories. The memory function picks a handler by the body's "action" and works in the caller's
 * single organisation, while the two database functions take the organisation as an argument and
 * check membership. Those two share the write_operations table: each looks for an earlier outcome
 * first and repeats it, so whichever call comes first settles an operation id for both.
 */
#include "support/hosted/memory_service.hpp"

#include <stdexcept>
#include <string>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

// The key of write_operations spans organisation and id, so two organisations can use the same
// operation id without meeting. The tables are created without IF NOT EXISTS, so the script runs
// once per backend.
constexpr std::string_view kMemorySchema = R"sql(
CREATE TABLE memories (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  type TEXT NOT NULL,
  content TEXT NOT NULL,
  confidence REAL NOT NULL,
  validation_status TEXT NOT NULL,
  source TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  supersedes_id TEXT
);
CREATE TABLE communication_profiles (
  user_id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  preferred_language TEXT,
  response_length TEXT,
  formality TEXT,
  directness TEXT,
  technical_depth TEXT,
  tone TEXT,
  voice_speed REAL,
  voice_style TEXT,
  confidence REAL,
  source TEXT,
  updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE write_operations (
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  id TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('committed', 'cancelled')),
  result_id TEXT,
  PRIMARY KEY (organization_id, id)
);
)sql";

// Shared by the RETURNING clauses, so every action answers with the same members. The validation
// status is not among them: a client does not see it in the answer.
constexpr std::string_view kMemoryColumns = "id, type, content, confidence";

HostedReply function_error(int status, std::string_view message) {
  return {status, Json{{"error", message}}.dump()};
}

// Expects the rows of a RETURNING clause. An UPDATE that matched nothing gives no rows and so a
// 404, which is also what a memory of another organisation gets, as the organisation is part of
// the condition.
HostedReply memory_answer(const Json& rows) {
  if (rows.empty()) {
    return function_error(404, "memory not found");
  }
  return {200, Json{{"memory", rows.at(0)}}.dump()};
}

// Checks presence before type, because reading a missing member of a const JSON object is not
// allowed. An empty text passes.
bool has_texts(const Json& body, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!body.contains(name) || !body[name].is_string()) {
      return false;
    }
  }
  return true;
}

// An explicit memory is the user's own word, so it is stored confirmed and certain.
HostedReply create_memory(HostedBackend& backend, const std::string& organization,
                          const Json& body) {
  if (!has_texts(body, {"type", "content", "source"}) || !body.contains("explicit") ||
      !body["explicit"].is_boolean()) {
    return function_error(400, "invalid create body");
  }
  const bool explicit_memory = body["explicit"].get<bool>();
  // With "explicit" true the row gets confidence 1.0 and "confirmed", with false 0.5 and
  // "pending". The organisation comes from the signed-in user, never from the body.
  return memory_answer(backend.query(
      "INSERT INTO memories (id, organization_id, type, content, confidence, validation_status, "
      "source) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING " +
          std::string(kMemoryColumns),
      {hosted::random_uuid(), organization, body["type"], body["content"],
       explicit_memory ? 1.0 : 0.5, explicit_memory ? "confirmed" : "pending", body["source"]}));
}

// The new memory takes its predecessor's type; the predecessor is rejected.
HostedReply correct_memory(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  if (!has_texts(body, {"supersedesId", "content", "source"})) {
    return function_error(400, "invalid correct body");
  }
  // One statement finds the predecessor, rejects it and fetches its type for the insert below.
  // Correcting memory m1 leaves m1 rejected and adds a confirmed row with confidence 1.0 whose
  // supersedes_id is m1.
  const Json old = backend.query(
      "UPDATE memories SET validation_status = 'rejected' WHERE id = ? AND organization_id = ? "
      "RETURNING type",
      {body["supersedesId"], organization});
  if (old.empty()) {
    return function_error(404, "memory not found");
  }
  return memory_answer(backend.query(
      "INSERT INTO memories (id, organization_id, type, content, confidence, validation_status, "
      "source, supersedes_id) VALUES (?, ?, ?, ?, 1.0, 'confirmed', ?, ?) RETURNING " +
          std::string(kMemoryColumns),
      {hosted::random_uuid(), organization, old.at(0)["type"], body["content"], body["source"],
       body["supersedesId"]}));
}

HostedReply set_status(HostedBackend& backend, const std::string& organization, const Json& body,
                       std::string_view status) {
  if (!has_texts(body, {"memoryId"})) {
    return function_error(400, "invalid status body");
  }
  // Only the status changes. A pending memory of confidence 0.5 still answers 0.5 after it was
  // confirmed, and setting the same status again gives the same answer.
  return memory_answer(
      backend.query("UPDATE memories SET validation_status = ? WHERE id = ? AND "
                    "organization_id = ? RETURNING " +
                        std::string(kMemoryColumns),
                    {status, body["memoryId"], organization}));
}

// Needs call.user to be set, as it is for functions that require a signed-in user.
HostedReply memory_function(HostedBackend& backend, const HostedCall& call) {
  const Json& body = call.body;
  // The body names no organisation, so the choice must be unambiguous: a user with none or with
  // two is refused.
  if (call.user->organization_ids.size() != 1) {
    return function_error(403, "no unique organization");
  }
  const std::string& organization = call.user->organization_ids.front();
  // A missing or unreadable body arrives as null; it gives an empty action and ends in the 400 at
  // the bottom.
  const std::string action = body.is_object() ? body.value("action", "") : "";
  try {
    if (action == "create") {
      return create_memory(backend, organization, body);
    }
    if (action == "correct") {
      return correct_memory(backend, organization, body);
    }
    if (action == "confirm" || action == "reject") {
      return set_status(backend, organization, body,
                        action == "confirm" ? "confirmed" : "rejected");
    }
  } catch (const std::runtime_error& refused) {
    // A statement the database refuses, for example through a broken constraint, becomes a 400
    // with the engine's message.
    return function_error(400, refused.what());
  }
  return function_error(400, "unknown action");
}

// Takes a row just recorded or one found again, so a repeated call gets the same answer as the
// first. result_id is null for a cancelled operation.
HostedReply outcome_answer(const Json& record) {
  return {200, Json{{"state", record["state"]}, {"result_id", record["result_id"]}}.dump()};
}

// Gives at most one row, since the two values are the table's primary key; an empty array means
// that the id has no outcome yet.
Json recorded_operation(HostedBackend& backend, const Json& organization, const Json& id) {
  return backend.query(
      "SELECT state, result_id FROM write_operations WHERE organization_id = ? AND id = ?",
      {organization, id});
}

// Callers look for an earlier outcome first: a second insert for the same pair would break the
// primary key and throw. A successful insert returns exactly one row, so at(0) is there.
Json record_operation(HostedBackend& backend, const Json& organization, const Json& id,
                      std::string_view state, const Json& result_id) {
  return backend
      .query(
          "INSERT INTO write_operations (organization_id, id, state, result_id) VALUES (?, ?, ?, "
          "?) RETURNING state, result_id",
          {organization, id, state, result_id})
      .at(0);
}

// The checks every register function makes first; a reply when the call is refused.
std::optional<HostedReply> refused_register_call(const HostedCall& call, std::string_view name,
                                                 std::initializer_list<std::string_view> args) {
  // Must come before the membership check, which reads org_id as a text and relies on it being
  // there.
  if (!hosted::takes_text_arguments(call.body, args)) {
    return hosted::unknown_function(name);
  }
  if (!hosted::is_member_of(call, call.body["org_id"].get<std::string>())) {
    return hosted::rpc_refusal(403, "42501", "not a member of this organization");
  }
  return std::nullopt;
}

HostedReply delete_memory_operation(HostedBackend& backend, const HostedCall& call) {
  if (auto refused = refused_register_call(call, "delete_memory_operation",
                                           {"org_id", "p_memory_id", "p_operation_id"})) {
    return *refused;
  }
  const Json& organization = call.body["org_id"];
  const Json& operation = call.body["p_operation_id"];
  // Comes before the deletion, because a repeat would find the memory gone and report an error for
  // a deletion that succeeded. If operation o1 deleted m1, a repeat answers "committed" with m1
  // again. If o1 was cancelled first, the answer is "cancelled" and m1 stays. Only the operation
  // id counts: a repeat that names another memory still gets the first outcome.
  if (const Json earlier = recorded_operation(backend, organization, operation); !earlier.empty()) {
    return outcome_answer(earlier.at(0));
  }
  const Json deleted =
      backend.query("DELETE FROM memories WHERE id = ? AND organization_id = ? RETURNING id",
                    {call.body["p_memory_id"], organization});
  // The refusal records nothing, so the operation id stays open and can still be used or cancelled
  // afterwards.
  if (deleted.empty()) {
    return hosted::rpc_refusal(400, "P0001", "memory not found in this organization");
  }
  return outcome_answer(
      record_operation(backend, organization, operation, "committed", deleted.at(0)["id"]));
}

HostedReply cancel_write_operation(HostedBackend& backend, const HostedCall& call) {
  if (auto refused =
          refused_register_call(call, "cancel_write_operation", {"org_id", "p_operation_id"})) {
    return *refused;
  }
  const Json& organization = call.body["org_id"];
  const Json& operation = call.body["p_operation_id"];
  // A deletion that already committed cannot be undone here: the caller learns "committed" and the
  // id of the deleted memory instead.
  if (const Json earlier = recorded_operation(backend, organization, operation); !earlier.empty()) {
    return outcome_answer(earlier.at(0));
  }
  // Recording the cancellation is what blocks the operation: a delete call with this id that
  // arrives later finds the row and leaves the memory alone.
  return outcome_answer(record_operation(backend, organization, operation, "cancelled", nullptr));
}

}  // namespace

// Call it once per backend. The tables come first, so no handler can be reached before they exist;
// the handlers keep a reference to the backend, which must live as long as they can be called.
void serve_memory_service(HostedBackend& backend) {
  backend.execute(kMemorySchema);
  backend.on_function(
      "memory", [&backend](const HostedCall& call) { return memory_function(backend, call); });
  backend.on_rpc("delete_memory_operation", [&backend](const HostedCall& call) {
    return delete_memory_operation(backend, call);
  });
  backend.on_rpc("cancel_write_operation", [&backend](const HostedCall& call) {
    return cancel_write_operation(backend, call);
  });
}

}  // namespace mirevast::testing
