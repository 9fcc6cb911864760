#pragma once
// The one bracket of a money write the agent carries out (a new invoice, a payment on an
// invoice, a new payout): the account's scope as the money-write guard resolves it, the write
// intent opened under the call's operation id before the write is sent, the write, and then the
// intent settled with the record written, or refused when the write was refused before anything
// was sent. A write whose outcome is unknown leaves its intent pending on the record the owner's
// page shows (a new invoice or payout, an invoice's payments), so the owner sees it among that
// page's unresolved attempts. It holds the record for nobody: a call is never held back by an
// unrelated attempt, and its operation id already makes a repeat harmless at the backend.
// An agent's intent is opened, settled and refused nowhere else, and the facilities check
// refuses the arm of a tool keyed by its operation that writes outside the bracket.

#include <concepts>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/json.hpp"
#include "domains/write_intents/money_write_guard.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::write_intents {

// What a write's intent is opened on: the call's operation id and arguments, the kind
// ("invoice", "invoice_payment", "payout") and its record: "" for a new invoice or payout, the
// invoice's id for its payments.
struct AgentWrite {
  std::string_view operation_id;
  std::string_view kind;
  std::string_view target;
  const Json& arguments;
  // The guard's label when the write is authorised here, before its intent is opened, and is
  // handed an authorisation with a session ("invoice_cloud"); empty when the write passes the
  // guard itself and only the account's scope is resolved here.
  std::string_view authorised_as = {};
};

// A refusal before the write, in German: the guard's, or why the intent could not be opened.
// Nothing was sent.
struct WriteRefusal {
  std::string text;
};

// Why a bracketed write answered no record: refused before it ran, or its own error.
template <typename Error>
using AgentWriteFailure = std::variant<WriteRefusal, Error>;

// How a write ended, for its intent.
struct WriteEnd {
  std::optional<std::string> record_id;  // the record written: the intent is settled with it
  bool refused = false;                  // no record, and nothing was written: it is refused
};

// The bracket around `run`, which is handed the authorisation and tells how the write ended; the
// refusal before the write, or none once it ran. Failures to settle or refuse are logged only:
// the write stands, and the sweep at start-up settles what stays open.
std::optional<WriteRefusal> bracket_agent_write(
    runtime::AppState& state, const AgentWrite& write,
    const std::function<WriteEnd(const WriteAuthorisation&)>& run);

// A write's answer the bracket can close its intent on: a record, or an error that says whether
// nothing was written.
template <typename Result>
concept MoneyWriteResult = requires(const Result& result) {
  typename Result::value_type;
  typename Result::error_type;
  { result.has_value() } -> std::convertible_to<bool>;
  { result.error().write_refused } -> std::convertible_to<bool>;
};

template <typename Write>
using MoneyWriteOf = std::invoke_result_t<Write&, const WriteAuthorisation&>;

// An agent's money write in its bracket: `write` is handed the authorisation and answers the
// record or its domain's error; `record_id` names the record's id the intent is settled with.
template <typename Write, typename RecordId, MoneyWriteResult Result = MoneyWriteOf<Write>>
std::expected<typename Result::value_type, AgentWriteFailure<typename Result::error_type>>
run_agent_money_write(runtime::AppState& state, const AgentWrite& of, Write&& write,
                      RecordId&& record_id) {
  using Answer =
      std::expected<typename Result::value_type, AgentWriteFailure<typename Result::error_type>>;
  std::optional<Result> result;
  auto refusal = bracket_agent_write(state, of, [&](const WriteAuthorisation& authorisation) {
    result.emplace(std::invoke(write, authorisation));
    if (!result->has_value()) {
      return WriteEnd{std::nullopt, result->error().write_refused};
    }
    return WriteEnd{std::string(std::invoke(record_id, **result)), false};
  });
  // Made in place: a failure moved into the answer misleads GCC's check of uninitialised reads.
  if (refusal) {
    return Answer(std::unexpect, std::in_place_index<0>, std::move(*refusal));
  }
  if (!result->has_value()) {
    return Answer(std::unexpect, std::in_place_index<1>, std::move(*result).error());
  }
  return Answer(std::in_place, std::move(**result));
}

}  // namespace mirevast::write_intents
