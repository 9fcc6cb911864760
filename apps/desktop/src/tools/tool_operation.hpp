#pragma once
// The executor's dispatch table: for each operation it offers, where it runs, what it obtains
// before its body runs, the follow-up questions its arguments are checked against (in order,
// the first failed one asked), and its arm. An arm is added by the domain that owns the
// operation's data: one entry here. An entry without an arm is described to the model but
// answers that it is not wired into this build.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "assistant/agent/calls/tool_executor.hpp"
#include "tools/cloud_access.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::agent {

// Where the operation's data lives. A tool whose catalogue entry names a hosted command always
// runs its hosted body, signed in or not.
enum class Place { hosted, device };

// What the frame obtains after the argument checks and hands the arm; a failure to obtain it
// ends the call as a failed outcome with its text.
enum class Needs { nothing, cloud_access, account_scope };

// One follow-up question: the check on the named arguments (read with the readers of
// argument_readers.hpp) and the question asked when it fails, with the names as the arguments
// the answer must supply.
struct ArgumentCheck {
  enum class Kind {
    id_empty,          // argument_id_text is empty
    below_one,         // argument_integer is below 1
    text_empty,        // argument_text is empty
    text_blank,        // argument_text is blank
    given_below_one,   // optional_argument_integer is given and below 1
    none_given,        // none of the names is given as a whole number or a text that is not blank
    not_a_number,      // argument_number is absent
    not_whole_number,  // argument_id_text is no whole number; "{}" in the question names it
    any_blank,         // one of the names is blank
  };
  Kind kind;
  std::span<const std::string_view> names;
  std::string_view question;
};

struct ArmInput {
  runtime::AppState& state;
  const AcceptedCall& call;
  const CloudAccess* cloud = nullptr;  // with Needs::cloud_access
  const std::string* scope = nullptr;  // with Needs::account_scope
};

// The outcome, or the German text of what failed. The frame turns such a text of a hosted
// write into "unknown" when it says the backend could not be reached, since the write may
// have landed.
using Arm = std::expected<ToolOutcome, std::string> (*)(const ArmInput& input);

struct Operation {
  std::string_view name;
  Place place = Place::device;
  Needs needs = Needs::nothing;
  std::span<const ArgumentCheck> checks = {};
  Arm arm = nullptr;
};

// The 43 operations of this build, in no order that matters.
std::span<const Operation> agent_operations();

const Operation* find_operation(std::span<const Operation> operations, std::string_view name);

}  // namespace mirevast::agent
