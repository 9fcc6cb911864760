/*
 * Gathers the failures of the layers below into the agent's one error type and words that error
 * for the log. The agent_error overloads pick the kind and keep either the text or the original
 * error as the cause; describe later reads that cause back to let the owning layer word it.
 */
#include "assistant/agent/agent_error.hpp"

namespace mirevast::agent {

AgentError agent_error(const db::DbError& error) {
  return {AgentError::Kind::database, error.message};
}

AgentError agent_error(cloud::SessionError error) {
  return {AgentError::Kind::session_failed, {}, std::move(error)};
}

AgentError agent_error(tools::ToolError error) {
  return {AgentError::Kind::account, {}, std::move(error)};
}

AgentError agent_error(tools::CloudAccessError error) {
  using Kind = tools::CloudAccessError::Kind;
  switch (error.kind) {
    case Kind::database:
      return {AgentError::Kind::database, std::move(error.detail)};
    case Kind::session_failed:
      // A session failure must arrive with its session error set, since it is dereferenced here
      // without a test.
      return agent_error(std::move(*error.session));
    case Kind::sign_in_required:
      break;
  }
  return {AgentError::Kind::sign_in_required};
}

AgentError agent_error(platform::CredentialStoreError error) {
  return {AgentError::Kind::key_store, {}, std::move(error)};
}

namespace {

// Covers the kinds that describe words itself. The kinds grouped at the end are normally answered
// there by their cause or detail before this is reached, so "failure" is only the fallback.
std::string_view kind_text(AgentError::Kind kind) {
  using Kind = AgentError::Kind;
  switch (kind) {
    case Kind::sign_in_required:
      return "nobody is signed in";
    case Kind::empty_task:
      return "empty task";
    case Kind::unknown_run:
      return "unknown run";
    case Kind::unreadable_run:
      return "unreadable run";
    case Kind::run_busy:
      return "run busy";
    case Kind::amended_approval:
      return "approval with amended text";
    case Kind::model_unavailable:
      return "no model available";
    case Kind::database:
    case Kind::session_failed:
    case Kind::account:
    case Kind::not_recorded:
    case Kind::key_store:
      break;
  }
  return "failure";
}

}  // namespace

// The cause is looked at before the kind. Without a cause, a database or journal error gives its
// detail alone, and other kinds give their name plus any detail: an unreadable run "r1" becomes
// "agent: unreadable run: r1".
std::string describe(const AgentError& error) {
  if (const auto* session = std::get_if<cloud::SessionError>(&error.cause)) {
    return "agent: " + cloud::describe(*session);
  }
  if (const auto* account = std::get_if<tools::ToolError>(&error.cause)) {
    return "agent: " + account->detail;
  }
  if (const auto* store = std::get_if<platform::CredentialStoreError>(&error.cause)) {
    return "agent: " + platform::describe(*store);
  }
  if (error.kind == AgentError::Kind::database || error.kind == AgentError::Kind::not_recorded) {
    return "agent: " + error.detail;
  }
  return "agent: " + std::string(kind_text(error.kind)) +
         (error.detail.empty() ? "" : ": " + error.detail);
}

}  // namespace mirevast::agent
