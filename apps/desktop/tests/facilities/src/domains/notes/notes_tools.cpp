#include "domains/notes/notes_tools.hpp"

// A paid note is a money write: its arm opens and settles no intent of its own.
ArmResult note_buy_arm(const ArmInput& input) {
  auto bought = buy_note(input.state, input.call.operation_id);
  if (!bought) {
    return std::unexpected(bought.error());
  }
  return ok_outcome("gekauft", {});
}

ArmResult note_refund_arm(const ArmInput& input) {
  const auto refunded = write_intents::run_agent_money_write(
      input.state, {input.call.operation_id, "refund", "", input.call.arguments},
      [&](const auto&) { return refund_note(input.state); }, &Refund::id);
  if (!refunded) {
    return write_intents::arm_failure(refunded.error(), refund_text);
  }
  return ok_outcome("erstattet", {});
}

// A note read is keyed by nothing; its arm needs no bracket.
ArmResult note_read_arm(const ArmInput& input) {
  return ok_outcome(read_note(input.state), {});
}

constexpr ToolSpec kNoteBuyTool = keyed_by_operation(catalogue_entry(
    {"note_buy", RiskTier::medium, "notes"}, {"buy_note"}, {"Kauft.", "Keine.", "Eine Notiz."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json"));
constexpr ToolSpec kNoteRefundTool = keyed_by_operation(catalogue_entry(
    {"note_refund", RiskTier::medium, "notes"}, {"refund_note"}, {"Erstattet.", "Keine.", "Geld."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json"));
constexpr ToolSpec kNoteReadTool = catalogue_entry(
    {"note_read", RiskTier::read}, {"read_note"}, {"Liest.", "Keine.", "Eine Notiz."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
// Its arm is defined in another file, where the check cannot see whether it is bracketed.
constexpr ToolSpec kNoteGiftTool = keyed_by_operation(catalogue_entry(
    {"note_gift", RiskTier::medium, "notes"}, {"gift_note"}, {"Schenkt.", "Keine.", "Geld."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json"));

constexpr Tool kNoteTools[] = {
    {kNoteBuyTool, {.needs = Needs::cloud_access, .arm = note_buy_arm}},
    {kNoteRefundTool, {.arm = note_refund_arm}},
    {kNoteReadTool, {.arm = note_read_arm}},
    {kNoteGiftTool, {.arm = gifts::note_gift_arm}},
};
