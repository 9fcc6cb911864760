#pragma once
// The German lines of the chat's actions on the device: one result per command of the
// message, with its status, and the summary that answers them together.

#include <string>
#include <vector>

#include "domains/app_control/intent/app_command.hpp"
#include "domains/app_control/intent/message_split.hpp"
#include "domains/app_control/request.hpp"

namespace mirevast::app_control {

enum class PcActionStatus {
  confirmed,     // ✔
  unconfirmed,   // ✔?
  partial,       // ◐
  failed,        // ✘
  not_done,      // ⊘ declined, or not released
  not_found,     // – no such program here
  clarification  // ? a detail is missing
};

struct PcActionResult {
  PcActionStatus status = PcActionStatus::confirmed;
  std::string text;

  bool operator==(const PcActionResult&) const = default;
};

// The command's result from what its action reported.
PcActionResult result_of_report(const app_control::AppCommand& command,
                                const app_control::ActionReport& report);

PcActionResult result_of_cancel(const app_control::CancelledCommand& cancelled);

PcActionResult result_of_refusal(const app_control::CommandRefusal& refusal);

// One result alone as its text; several under "Alle n Aufgaben erledigt:" or "k von n …".
std::string summarize_app_results(const std::vector<PcActionResult>& results);

}  // namespace mirevast::app_control
