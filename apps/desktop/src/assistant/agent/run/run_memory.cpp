/*
 * Converts a run's memory to JSON text and back. The append functions write straight into one
 * string with fixed field order and canonical values, so equal memories give equal text. The read
 * functions check a parsed document member by member and return the first problem as an error
 * instead of a partial memory. Whole runs, single steps and single conversation entries have their
 * own text forms, and the head form leaves both growing lists empty for the journal. The two
 * halves must be changed together.
 */
#include "assistant/agent/run/run_memory.hpp"

#include <algorithm>

#include "base/canonical_json.hpp"
#include "base/json_parse.hpp"
#include "base/try.hpp"

namespace mirevast::agent {

namespace {

// Writing: each record's fields in declared order, every value in canonical form.

void append_text(std::string& out, std::string_view text) {
  // Goes through the JSON writer so that quotes and control characters are escaped.
  base::append_canonical_json(out, Json(text));
}

// Writes the comma before the key, so the first member of an object must pass true. An outcome
// starts with {"status": and goes on with ,"message": after the value.
void append_key(std::string& out, std::string_view key, bool first = false) {
  if (!first) {
    out += ',';
  }
  append_text(out, key);
  out += ':';
}

template <typename T, typename Write>
void append_list(std::string& out, const std::vector<T>& items, Write write) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    write(out, items[i]);
  }
  out += ']';
}

void append_outcome(std::string& out, const ToolOutcome& outcome) {
  out += '{';
  append_key(out, "status", true);
  append_text(out, outcome_status_name(outcome.status));
  append_key(out, "message");
  append_text(out, outcome.message);
  append_key(out, "evidence");
  base::append_canonical_json(out, outcome.evidence);
  append_key(out, "needs_confirmation");
  // The last value carries the closing brace of the object, so a new field has to go before it.
  out += outcome.needs_confirmation ? "true}" : "false}";
}

void append_call(std::string& out, const ProposedCall& call) {
  out += '{';
  append_key(out, "id", true);
  append_text(out, call.id);
  append_key(out, "name");
  append_text(out, call.name);
  append_key(out, "input");
  base::append_canonical_json(out, call.input);
  out += '}';
}

void append_round(std::string& out, const PendingRound& round) {
  out += '{';
  append_key(out, "calls", true);
  append_list(out, round.calls, append_call);
  append_key(out, "results");
  // Each result becomes a two-element array such as ["c1",{...}], the shape read_result() expects.
  // An array keeps the order in which the results arrived.
  append_list(out, round.results, [](std::string& o, const std::pair<std::string, Json>& result) {
    o += '[';
    append_text(o, result.first);
    o += ',';
    base::append_canonical_json(o, result.second);
    o += ']';
  });
  const auto texts = [](std::string& o, const std::string& text) { append_text(o, text); };
  append_key(out, "asking");
  append_list(out, round.asking, texts);
  append_key(out, "notes");
  append_list(out, round.notes, texts);
  out += '}';
}

void append_step(std::string& out, const StepRecord& step) {
  out += '{';
  append_key(out, "tool", true);
  append_text(out, step.tool);
  append_key(out, "arguments");
  base::append_canonical_json(out, step.arguments);
  append_key(out, "operation_id");
  if (step.operation_id) {
    append_text(out, *step.operation_id);
  } else {
    // Null stands for no operation id, and read_step() reads it back as none.
    out += "null";
  }
  append_key(out, "status");
  append_text(out, outcome_status_name(step.status));
  append_key(out, "message");
  append_text(out, step.message);
  append_key(out, "evidence");
  base::append_canonical_json(out, step.evidence);
  append_key(out, "replayed");
  out += step.replayed ? "true}" : "false}";
}

// Reading: unknown members are skipped, a required one that is missing refuses the document.

using Read = std::expected<void, std::string>;

// A null pointer means an optional member that is absent or null. For a required member, null
// counts as present and is returned, so evidence may be null. The pointer leads into the object
// and is valid only as long as that lives.
std::expected<const Json*, std::string> member(const Json& object, std::string_view key,
                                               bool required) {
  const auto found = object.find(std::string(key));
  if (found == object.end() || (!required && found->is_null())) {
    if (required) {
      return std::unexpected("missing member \"" + std::string(key) + "\"");
    }
    return nullptr;
  }
  return &*found;
}

std::expected<const Json*, std::string> typed(const Json& object, std::string_view key,
                                              Json::value_t type, bool required = true) {
  MIREVAST_TRY(const Json* value, member(object, key, required));
  // A required member holding null fails here, because null is a type of its own.
  if (value != nullptr && value->type() != type) {
    return std::unexpected("member \"" + std::string(key) + "\" has the wrong type");
  }
  return value;
}

std::expected<std::string, std::string> text_of(const Json& object, std::string_view key) {
  MIREVAST_TRY(const Json* value, typed(object, key, Json::value_t::string));
  // No null check is needed, since a required member is either there or already an error.
  return value->get<std::string>();
}

std::expected<bool, std::string> flag_of(const Json& object, std::string_view key, bool required) {
  MIREVAST_TRY(const Json* value, typed(object, key, Json::value_t::boolean, required));
  // Absent and false read the same when the flag is optional.
  return value != nullptr && value->get<bool>();
}

std::expected<OutcomeStatus, std::string> status_of(const Json& object) {
  MIREVAST_TRY(const std::string name, text_of(object, "status"));
  const auto status = outcome_status_named(name);
  if (!status) {
    // An unknown name refuses the document rather than being mapped to some default.
    return std::unexpected("unknown status \"" + name + "\"");
  }
  return *status;
}

std::expected<Json, std::string> value_of(const Json& object, std::string_view key) {
  // Takes a value of whatever type, null included, and only insists that the member exists.
  MIREVAST_TRY(const Json* value, member(object, key, true));
  return *value;
}

std::expected<ToolOutcome, std::string> read_outcome(const Json& value) {
  if (!value.is_object()) {
    return std::unexpected("an outcome is not an object");
  }
  ToolOutcome outcome;
  MIREVAST_TRY(outcome.status, status_of(value));
  MIREVAST_TRY(outcome.message, text_of(value, "message"));
  MIREVAST_TRY(outcome.evidence, value_of(value, "evidence"));
  // May be missing and then reads as false, unlike replayed in a step, which is required.
  MIREVAST_TRY(outcome.needs_confirmation, flag_of(value, "needs_confirmation", false));
  return outcome;
}

std::expected<ProposedCall, std::string> read_call(const Json& value) {
  if (!value.is_object()) {
    return std::unexpected("a call is not an object");
  }
  ProposedCall call;
  MIREVAST_TRY(call.id, text_of(value, "id"));
  MIREVAST_TRY(call.name, text_of(value, "name"));
  MIREVAST_TRY(call.input, value_of(value, "input"));
  return call;
}

std::expected<StepRecord, std::string> read_step(const Json& value) {
  if (!value.is_object()) {
    return std::unexpected("a step is not an object");
  }
  StepRecord step;
  MIREVAST_TRY(step.tool, text_of(value, "tool"));
  MIREVAST_TRY(step.arguments, value_of(value, "arguments"));
  MIREVAST_TRY(const Json* id, typed(value, "operation_id", Json::value_t::string, false));
  if (id != nullptr) {
    step.operation_id = id->get<std::string>();
  }
  MIREVAST_TRY(step.status, status_of(value));
  MIREVAST_TRY(step.message, text_of(value, "message"));
  MIREVAST_TRY(step.evidence, value_of(value, "evidence"));
  MIREVAST_TRY(step.replayed, flag_of(value, "replayed", true));
  return step;
}

// The array under key read element by element; absent (or null, where allowed) is empty.
template <typename T, typename ReadOne>
std::expected<std::vector<T>, std::string> list_of(const Json& object, std::string_view key,
                                                   bool required, ReadOne read_one) {
  MIREVAST_TRY(const Json* array, typed(object, key, Json::value_t::array, required));
  std::vector<T> items;
  if (array == nullptr) {
    return items;
  }
  items.reserve(array->size());
  for (const Json& element : *array) {
    // One bad element refuses the whole list, so a shortened list is never returned as if it were
    // complete.
    MIREVAST_TRY(T item, read_one(element));
    items.push_back(std::move(item));
  }
  return items;
}

std::expected<std::string, std::string> read_text(const Json& value) {
  if (!value.is_string()) {
    return std::unexpected("an entry is not a text");
  }
  return value.get<std::string>();
}

std::expected<std::pair<std::string, Json>, std::string> read_result(const Json& value) {
  // The size is tested before the first element is looked at, so an empty array is refused without
  // being indexed.
  if (!value.is_array() || value.size() != 2 || !value[0].is_string()) {
    return std::unexpected("a result is not a pair of a call id and a value");
  }
  return std::pair<std::string, Json>{value[0].get<std::string>(), value[1]};
}

std::expected<std::optional<PendingRound>, std::string> read_round(const Json& document) {
  // A missing or null member means that no round is open, and the next leg then begins with the
  // model.
  MIREVAST_TRY(const Json* value, typed(document, "pending", Json::value_t::object, false));
  if (value == nullptr) {
    return std::nullopt;
  }
  PendingRound round;
  // Only the calls are required. A round without results, asking or notes reads as one where
  // nothing has been answered or asked yet.
  MIREVAST_TRY(round.calls, list_of<ProposedCall>(*value, "calls", true, read_call));
  MIREVAST_TRY(round.results,
               (list_of<std::pair<std::string, Json>>(*value, "results", false, read_result)));
  MIREVAST_TRY(round.asking, list_of<std::string>(*value, "asking", false, read_text));
  MIREVAST_TRY(round.notes, list_of<std::string>(*value, "notes", false, read_text));
  return round;
}

std::expected<std::map<std::string, ToolOutcome>, std::string> read_completed(
    const Json& document) {
  MIREVAST_TRY(const Json* value, typed(document, "completed", Json::value_t::object));
  std::map<std::string, ToolOutcome> completed;
  for (const auto& [id, outcome] : value->items()) {
    // The entry is created before its outcome is read, but on an error the whole map is dropped
    // with it.
    MIREVAST_TRY(completed[id], read_outcome(outcome));
  }
  return completed;
}

std::expected<RunMemory, std::string> read_memory(const Json& document) {
  if (!document.is_object()) {
    return std::unexpected("the document is not an object");
  }
  RunMemory memory;
  MIREVAST_TRY(const Json* conversation, typed(document, "conversation", Json::value_t::array));
  // Messages are taken over as they are, without a check of their shape.
  memory.conversation.assign(conversation->begin(), conversation->end());
  MIREVAST_TRY(memory.completed, read_completed(document));
  MIREVAST_TRY(memory.pending, read_round(document));
  MIREVAST_TRY(memory.steps, list_of<StepRecord>(document, "steps", true, read_step));
  return memory;
}

// With `lists` false both growing lists are written empty: the journal keeps their entries apart.
void append_memory(const RunMemory& memory, std::string& out, bool lists) {
  out += '{';
  append_key(out, "conversation", true);
  if (lists) {
    append_list(out, memory.conversation, [](std::string& o, const Json& message) {
      base::append_canonical_json(o, message);
    });
  } else {
    // The member is written even when its entries are left out, because read_memory() requires
    // both lists and would refuse a document without them.
    out += "[]";
  }
  append_key(out, "completed");
  out += '{';
  bool first = true;
  // The map iterates in the order of the ids, so the text does not depend on which operation
  // completed first.
  for (const auto& [id, outcome] : memory.completed) {
    if (!first) {
      out += ',';
    }
    first = false;
    append_text(out, id);
    out += ':';
    append_outcome(out, outcome);
  }
  out += '}';
  append_key(out, "pending");
  if (memory.pending) {
    append_round(out, *memory.pending);
  } else {
    out += "null";
  }
  append_key(out, "steps");
  if (lists) {
    append_list(out, memory.steps, append_step);
  } else {
    out += "[]";
  }
  out += '}';
}

std::expected<Json, std::string> parse_document(std::string_view text) {
  // A member given twice would leave it open which one the writer meant.
  auto document = base::parse_json(text, {.refuse_duplicate_members = true});
  if (!document) {
    return std::unexpected(base::describe(document.error()));
  }
  return std::move(*document);
}

}  // namespace

RunMemory new_run_memory(std::string_view task) {
  RunMemory memory;
  // No round is pending, so the first leg begins by asking the model about this message.
  memory.conversation.push_back(Json{{"role", "user"}, {"content", task}});
  return memory;
}

void serialize_run_memory(const RunMemory& memory, std::string& out) {
  // Appends to out without clearing it, so text already there is kept.
  append_memory(memory, out, true);
}

std::string run_memory_text(const RunMemory& memory) {
  std::string text;
  serialize_run_memory(memory, text);
  return text;
}

std::string run_memory_head_text(const RunMemory& memory) {
  std::string text;
  // Parsed on its own, this text gives a memory with empty conversation and steps. The entries
  // have to be added from where the journal stored them.
  append_memory(memory, text, false);
  return text;
}

std::string run_step_text(const StepRecord& step) {
  std::string text;
  // The same form a step has inside the full document, so parse_run_step() and read_memory() share
  // one reader.
  append_step(text, step);
  return text;
}

std::string conversation_entry_text(const Json& entry) {
  std::string text;
  base::append_canonical_json(text, entry);
  return text;
}

std::expected<StepRecord, std::string> parse_run_step(std::string_view text) {
  // Checks the same members as for a step within a whole run.
  MIREVAST_TRY(const Json step, parse_document(text));
  return read_step(step);
}

std::expected<Json, std::string> parse_conversation_entry(std::string_view text) {
  // Accepts any valid JSON value without duplicate members, as the conversation has no fixed shape
  // here.
  return parse_document(text);
}

std::expected<RunMemory, std::string> parse_run_memory(std::string_view text) {
  MIREVAST_TRY(const Json document, parse_document(text));
  return read_memory(document);
}

// Returns the calls that were asked about and have no result yet, in call order. With calls a, b
// and c, asking a and b, and a result for a, only b is returned. The pointers lead into the round
// and must not be used after its calls change or the round is gone.
std::vector<const ProposedCall*> open_confirmations(const std::optional<PendingRound>& round) {
  std::vector<const ProposedCall*> open;
  if (!round) {
    return open;
  }
  for (const ProposedCall& call : round->calls) {
    const bool asked =
        std::find(round->asking.begin(), round->asking.end(), call.id) != round->asking.end();
    if (asked && !has_result(*round, call.id)) {
      open.push_back(&call);
    }
  }
  return open;
}

bool has_result(const PendingRound& round, std::string_view call_id) {
  // Looks only for the id, so a refusal counts as an answer just like a success.
  return std::any_of(round.results.begin(), round.results.end(),
                     [&](const auto& result) { return result.first == call_id; });
}

}  // namespace mirevast::agent
