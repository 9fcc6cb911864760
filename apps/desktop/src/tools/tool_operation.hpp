#pragma once
// What the executor does for one tool: where it runs, what it obtains before its body runs,
// the follow-up questions its arguments are checked against (in order, the first failed one
// asked), its body (the arm), and what the owner is shown beside a held call of it. The domain
// that owns the tool's data registers it with its catalogue entry (tool_registry.hpp).

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "tools/cloud_access.hpp"
#include "tools/name_list.hpp"
#include "tools/tool_call.hpp"
#include "tools/tool_error.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tools {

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
  NameList names;
  std::string_view question;
};

struct ArmInput {
  runtime::AppState& state;
  const AcceptedCall& call;
  const CloudAccess* cloud = nullptr;  // with Needs::cloud_access
  const std::string* scope = nullptr;  // with Needs::account_scope
};

// The outcome, or why the body failed. The frame turns such a failure of a hosted write into
// "unknown" when it says the backend could not be reached, since the write may have landed.
using ArmResult = std::expected<ToolOutcome, ToolError>;
using Arm = ArmResult (*)(const ArmInput& input);

// What the owner sees beside a held call besides its arguments (what a deletion takes along);
// none when there is nothing to add.
using CallDetails = std::optional<Json> (*)(runtime::AppState& state, const Json& arguments);

struct Operation {
  std::string_view name = {};  // the catalogue entry's; set when it is registered
  Place place = Place::device;
  Needs needs = Needs::nothing;
  std::span<const ArgumentCheck> checks = {};
  Arm arm = nullptr;
  CallDetails details = nullptr;
};

const Operation* find_operation(std::span<const Operation> operations, std::string_view name);

}  // namespace mirevast::tools
