/*
 * Starts, resumes and lists agent runs for the signed-in account. A request first passes the
 * sign-in and scope checks, then either loads its stored run under a lease or starts from empty
 * state, and the checked pieces are handed to the run loop with a journal that writes to the
 * database. Two guards keep a resumed run from being worked on twice: the lease among the legs of
 * this process, and the claim on the row among processes. The JSON answers are built from the
 * loop's report or from stored rows, and both describe pending calls through the same details
 * callback.
 */
#include "assistant/agent/agent_tasks.hpp"

#include <chrono>

#include "assistant/agent/agent_service.hpp"
#include "assistant/agent/agent_store.hpp"
#include "assistant/agent/calls/agent_executor.hpp"
#include "assistant/agent/model/edge_model.hpp"
#include "assistant/agent/model/provider_agent_model.hpp"
#include "assistant/agent/run/run_journal.hpp"
#include "assistant/agent/run/run_locks.hpp"
#include "assistant/agent/run/run_loop.hpp"
#include "assistant/agent/run/run_summaries.hpp"
#include "assistant/agent/tool_frame.hpp"
#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/function_post.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/cloud_access.hpp"

namespace mirevast::agent {

namespace {

AgentError failure(AgentError::Kind kind, std::string detail = {}) {
  return AgentError{kind, std::move(detail)};
}

// Turns a tool-side access error into an AgentError, whose kind the callers branch on:
// open_agent_runs answers a missing sign-in with an empty list, while run_task_leg passes it on as
// an error.
std::expected<CloudAccess, AgentError> agent_cloud_session(runtime::AppState& state) {
  auto access = cloud_access(state);
  if (!access) {
    return std::unexpected(agent_error(std::move(access).error()));
  }
  return std::move(*access);
}

const ToolRegistry& agent_tools(runtime::AppState& state) {
  return state.service<AgentService>().tools;
}

std::expected<std::string, AgentError> run_scope(runtime::AppState& state) {
  auto scope = agent_tools(state).account_scope(state);
  if (!scope) {
    return std::unexpected(agent_error(std::move(scope).error()));
  }
  return std::move(*scope);
}

// A run without an expiry is written as expiring at the clock's present moment, since the row
// needs some time in this column. The store takes the value on a run's first write only, so the
// text computed for a continued run changes nothing.
std::string run_expiry_text(const RunState& run, const RunClock& clock) {
  using std::chrono::nanoseconds;
  return base::format_utc(
      std::chrono::time_point_cast<nanoseconds>(run.expires_at.value_or(clock.now())));
}

// Everything a run needs before its leg begins.
struct PreparedRun {
  // Has to live as long as the leg does: run_task_leg keeps the whole struct as a local until the
  // loop has returned.
  std::optional<RunLease> lease;
  RunState state;
  RunMemory memory;
  std::string prompt;  // the one stored with the run
  bool continued = false;
};

// Requires request.run_id to be set, as it is dereferenced unchecked. Reads the run but leaves the
// claim on its row to the caller, who still has checks to make.
std::expected<PreparedRun, AgentError> continue_run(runtime::AppState& state,
                                                    const TaskRequest& request,
                                                    std::string_view account_key,
                                                    std::string_view scope, const RunClock& clock) {
  PreparedRun prepared;
  prepared.continued = true;
  // Taken before the row is read, so that no other leg of this process can add steps between the
  // load and the loop, which would leave this one continuing from old memory.
  prepared.lease = state.service<AgentService>().leases.lease(*request.run_id);
  if (!prepared.lease) {
    return std::unexpected(failure(AgentError::Kind::run_busy));
  }
  auto loaded =
      load_run_for_resume(*state.pool, agent_tools(state), *request.run_id, account_key, clock);
  if (!loaded) {
    return std::unexpected(std::move(loaded).error());
  }
  // A run of another account scope of the same login is none of this scope's business.
  if (!*loaded || (*loaded)->stored.scope != scope) {
    // An id that does not exist and one that belongs to another scope get the same answer, so the
    // caller learns nothing about runs elsewhere.
    return std::unexpected(failure(AgentError::Kind::unknown_run));
  }
  prepared.state = std::move((*loaded)->state);
  prepared.memory = std::move((*loaded)->stored.memory);
  prepared.prompt = std::move((*loaded)->stored.prompt);
  return prepared;
}

// The lease is known to this process alone; the claim writes this process's holder marker into the
// row, where other processes can see it. A false answer is reported as busy because continue_run
// has already found the row under this account.
std::expected<void, AgentError> claim(runtime::AppState& state, const PreparedRun& run,
                                      std::string_view account_key) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(agent_error(connection.error()));
  }
  AgentService& agents = state.service<AgentService>();
  auto claimed = claim_agent_run(
      connection->get(), run.state.run_id, account_key, agents.holder,
      [&agents](std::string_view holder) { return agents.processes->running(holder); });
  if (!claimed) {
    return std::unexpected(agent_error(claimed.error()));
  }
  if (!*claimed) {
    return std::unexpected(failure(AgentError::Kind::run_busy));
  }
  return {};
}

// Maps how a leg ended, so it never yields "running"; any phase but the two named here counts as
// finished.
RunStatus run_status_of(RunPhase end) {
  return end == RunPhase::awaiting_confirmation ? RunStatus::awaiting_confirmation
         : end == RunPhase::stopped             ? RunStatus::stopped
                                                : RunStatus::finished;
}

// The answer has the same keys however the leg ended: "pending" is an empty array unless the run
// waits for a confirmation, and "stopped" is null unless the report carries a stop reason.
Json run_result(runtime::AppState& state, const RunReport& report) {
  Json steps = Json::array();
  for (const StepRecord& step : report.memory.steps) {
    steps.push_back(summarize_step(step));
  }
  return Json{{"runId", report.run_id},
              {"text", report.text},
              {"steps", std::move(steps)},
              {"pending", report.end == RunPhase::awaiting_confirmation
                              ? owner_pending_summaries(state, report.memory.pending)
                              : Json::array()},
              {"stopped", report.stop ? Json(stop_reason_text(*report.stop)) : Json(nullptr)},
              {"modelCalls", report.model_calls},
              {"completedEffects", completed_effects(report.memory.steps)},
              {"status", run_status_name(run_status_of(report.end))}};
}

// The returned callback holds a reference to state and must not outlive it. A call whose tool has
// no operation, or whose operation has no details function, gives nullopt rather than an error.
CallDetails owner_call_details(runtime::AppState& state) {
  return [&state](const ProposedCall& call) -> std::optional<Json> {
    const Operation* operation = find_operation(agent_tools(state).operations(), call.name);
    if (operation == nullptr || operation->details == nullptr) {
      return std::nullopt;
    }
    return operation->details(state, call.input);
  };
}

std::expected<std::unique_ptr<AgentModel>, AgentError> task_model(runtime::AppState& state,
                                                                  const CloudAccess& access) {
  if (!cloud::functions_configured(access.settings)) {
    return make_agent_model(state);
  }
  return std::make_unique<EdgeModel>(access.settings,
                                     platform::SecretText(access.session.access_token.view()));
}

}  // namespace

std::expected<TaskLeg, AgentError> run_task_leg(runtime::AppState& state,
                                                const TaskRequest& request,
                                                const TaskSetup& setup) {
  const RunClock& clock = *setup.clock;
  MIREVAST_TRY(const CloudAccess access, agent_cloud_session(state));
  const std::string& account_key = access.session.user_id;
  // A blank prompt is refused for a new run alone; a continuation may consist of nothing but
  // confirmations.
  if (!request.run_id && base::is_blank(request.prompt)) {
    return std::unexpected(failure(AgentError::Kind::empty_task));
  }
  auto scope = run_scope(state);
  if (!scope) {
    return std::unexpected(std::move(scope).error());
  }
  // A new run passes through here as a default PreparedRun, with continued false and no lease; its
  // state and memory are filled in after the remaining checks.
  auto prepared = request.run_id ? continue_run(state, request, account_key, *scope, clock)
                                 : std::expected<PreparedRun, AgentError>(PreparedRun{});
  if (!prepared) {
    return std::unexpected(std::move(prepared).error());
  }
  PreparedRun& run = *prepared;
  // This check and the creation of the model come before the claim, so a request that fails at
  // either one does not mark the row as being worked on.
  if (auto refusal = refuse_amended_approval(request.prompt, request.confirmations)) {
    return std::unexpected(std::move(*refusal));
  }
  // Needs the loaded memory, since the answers are matched against the round that is pending
  // there; a new run has none at this point.
  const ConfirmationSet answers =
      build_run_decisions(request.confirmations, request.prompt, run.memory.pending);
  auto model = setup.model ? setup.model(state) : task_model(state, access);
  if (!model) {
    return std::unexpected(std::move(model).error());
  }
  const ToolRegistry& tools = agent_tools(state);
  // Operations given in the setup replace the registry's for execution, while the registry itself
  // still serves scope lookups and the loop.
  const AgentExecutor executor(state, tools, setup.operations.value_or(tools.operations()));
  if (run.continued) {
    // With no round pending, the prompt becomes the next user message. With one pending, it has
    // already gone into the decisions above and is not added to the conversation as well.
    if (!run.memory.pending && !base::is_blank(request.prompt)) {
      run.memory.conversation.push_back(Json{{"role", "user"}, {"content", request.prompt}});
    }
    MIREVAST_TRY(claim(state, run, account_key));
  } else {
    run.state = new_run_state(RunLimits{}, clock.now() + kRunLifetime, clock);
    run.memory = new_run_memory(request.prompt);
    if (request.conversation) {
      // Replaces the conversation that new_run_memory made from the prompt, so a caller that
      // passes its own must include the request in it. The prompt is still stored with the run.
      run.memory.conversation = *request.conversation;
    }
    run.prompt = request.prompt;
    // Taken for the row's holder to mean what it says: a leg of this process is on the run.
    run.lease = state.service<AgentService>().leases.lease(run.state.run_id);
  }
  // Set after both branches, so the caller's flag takes the place of the run's own for new and
  // continued runs alike.
  if (setup.cancel) {
    run.state.cancel = setup.cancel;
  }
  // Counted before the memory is moved into the loop. If a run was stored with 3 steps and this
  // leg adds 2, the report holds 5 and earlier_steps is 3, so a caller can tell the new ones
  // apart.
  const std::size_t earlier_steps = run.memory.steps.size();
  DatabaseRunJournal journal(state.pool, account_key, run.prompt, run_expiry_text(run.state, clock),
                             *scope, state.service<AgentService>().holder);
  return TaskLeg{run_agent_loop({tools, **model, executor, answers}, &journal,
                                std::move(run.memory), request.modules, run.state),
                 earlier_steps};
}

std::expected<Json, AgentError> run_agent_task(runtime::AppState& state, const TaskRequest& request,
                                               const TaskSetup& setup) {
  MIREVAST_TRY(const TaskLeg leg, run_task_leg(state, request, setup));
  // The leg has already run here, so its effects may have taken place although the caller gets an
  // error in place of the result. Callers of run_task_leg see the report and decide for
  // themselves.
  if (!leg.report.fully_recorded) {
    return std::unexpected(failure(AgentError::Kind::not_recorded));
  }
  return run_result(state, leg.report);
}

Json owner_pending_summaries(runtime::AppState& state, const std::optional<PendingRound>& round) {
  return pending_summaries(agent_tools(state), round, owner_call_details(state));
}

std::expected<Json, AgentError> open_agent_runs(runtime::AppState& state) {
  auto access = agent_cloud_session(state);
  if (!access) {
    // Having nobody signed in is an ordinary state for a list, so it reads as no open runs; other
    // access errors are still returned.
    if (access.error().kind == AgentError::Kind::sign_in_required) {
      return Json::array();
    }
    return std::unexpected(std::move(access).error());
  }
  auto scope = run_scope(state);
  if (!scope) {
    return std::unexpected(std::move(scope).error());
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(agent_error(connection.error()));
  }
  auto runs =
      list_open_agent_runs(connection->get(), access->session.user_id, *scope, kOpenRunsListed);
  if (!runs) {
    return std::unexpected(agent_error(runs.error()));
  }
  Json listed = Json::array();
  RunLeases& leases = state.service<AgentService>().leases;
  for (const StoredRun& run : *runs) {
    Json summary = summarize_open_run(agent_tools(state), run, owner_call_details(state));
    // A leg of it runs now (its page was reloaded meanwhile): to be waited for, not resumed.
    summary["running"] = leases.held(run.run_id);
    listed.push_back(std::move(summary));
  }
  return listed;
}

Json agent_available_tools(runtime::AppState& state) {
  const ToolRegistry& tools = agent_tools(state);
  return available_tools(tools, AgentExecutor(state, tools));
}

}  // namespace mirevast::agent
