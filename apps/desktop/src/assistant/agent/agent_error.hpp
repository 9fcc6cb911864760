#pragma once
// The one error of the agent domain: why a task could not be started, continued or listed, or
// what failed underneath. Failures inside a run (a refused call, a failed tool, a limit) are no
// errors: they are steps, outcomes and stop reasons of the run.

#include <string>
#include <variant>

#include "cloud/session_store.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"
#include "tools/cloud_access.hpp"
#include "tools/tool_error.hpp"

namespace mirevast::agent {

struct AgentError {
  enum class Kind {
    database,           // detail: the engine's text, for the log
    session_failed,     // cause: the SessionError, shown as the session service shows it
    sign_in_required,   // nobody is signed in
    account,            // cause: the account scope's refusal or failure, as the tools word it
    empty_task,         // a new run without a task
    unknown_run,        // no run of this id for this account on this device
    unreadable_run,     // detail: the run id; the stored state does not read
    run_busy,           // another call is working on the same run right now
    amended_approval,   // an approval that came with typed text
    not_recorded,       // detail: the journal's error; the run was not fully stored
    model_unavailable,  // detail: the German text of why no model can be asked
    key_store,          // cause: the credential store's failure reading the provider's key
  };
  Kind kind;
  std::string detail = {};
  std::variant<std::monostate, cloud::SessionError, tools::ToolError,
               platform::CredentialStoreError>
      cause = {};
};

AgentError agent_error(const db::DbError& error);
AgentError agent_error(cloud::SessionError error);
// The account scope's failure.
AgentError agent_error(tools::ToolError error);
AgentError agent_error(tools::CloudAccessError error);
AgentError agent_error(platform::CredentialStoreError error);

std::string describe(const AgentError& error);

}  // namespace mirevast::agent
