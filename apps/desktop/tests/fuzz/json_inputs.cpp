// Fuzzed text through every reader a command's arguments pass: the JSON reader under its rules,
// the argument reader of the bridge and the scripts, the typed argument readers, and the record
// readers of the settings and invoice forms. Each must refuse what it cannot take with a
// bounded text that can itself be sent as JSON, and what it takes must read back the same.

#include <array>
#include <string>
#include <string_view>

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "commands/args.hpp"
#include "commands/record_argument.hpp"
#include "domains/invoicing/invoice_line_item.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/settings/provider_settings.hpp"
#include "domains/voice/voice_settings.hpp"
#include "fuzz/fuzz_check.hpp"
#include "shell/command_arguments.hpp"

namespace mirevast::fuzz {

namespace {

using base::JsonParseError;
using base::kMaxJsonDepth;

// A refusal names the command, the key and at most 120 characters of the value it refused;
// a record's complaint may also list the names it expected.
constexpr std::size_t kLongestRefusal = 2048;
constexpr std::size_t kShallow = 4;
constexpr std::array<std::string_view, 6> kKeys{"text", "flag", "count", "amount", "value", "id"};

std::size_t depth_of(const Json& value) {
  std::size_t deepest = 0;
  if (value.is_structured()) {
    for (const Json& inner : value) {
      deepest = std::max(deepest, depth_of(inner));
    }
    return deepest + 1;
  }
  return 0;
}

bool dumps(const Json& value) {
  try {
    (void)value.dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

bool same(const Json& a, const Json& b) {
  return a.dump() == b.dump();
}

// The depth limit and the duplicate rule refuse only what they name, and a value read is
// written and read back to the same text.
void check_parse_rules(std::string_view text) {
  auto lenient = base::parse_json(text);
  auto strict = base::parse_json(text, {.refuse_duplicate_members = true});
  auto shallow = base::parse_json(text, {.max_depth = kShallow});
  for (const auto* read : {&lenient, &strict, &shallow}) {
    if (!*read) {
      (void)describe(read->error());
    }
  }
  if (!lenient) {
    expect(!strict && !shallow, "what the reader refuses, a stricter rule refuses too");
    return;
  }
  expect(depth_of(*lenient) <= kMaxJsonDepth, "a value read is no deeper than the limit");
  expect(dumps(*lenient), "a value read can be written");
  const std::string once = lenient->dump();
  auto again = base::parse_json(once);
  expect(again && again->dump() == once, "a value written reads back the same");
  if (strict) {
    expect(same(*strict, *lenient), "refusing repeated members changes no value");
  } else {
    expect(strict.error().kind == JsonParseError::Kind::duplicate_member,
           "the strict rule refuses a readable text only for a repeated member");
  }
  // The limit reads the text: a repeated member may have dropped a deeper value than the one kept.
  if (strict) {
    expect(shallow.has_value() == (depth_of(*lenient) <= kShallow),
           "a lower depth limit refuses exactly the deeper values");
  } else if (depth_of(*lenient) > kShallow) {
    expect(!shallow, "a lower depth limit refuses the deeper values");
  }
  if (shallow) {
    expect(same(*shallow, *lenient), "the depth limit changes no value it takes");
  }
}

void check_refusal(const commands::Failure& failure) {
  expect(dumps(failure.value), "a refusal can be sent as JSON");
  expect(failure.value.dump().size() <= kLongestRefusal, "a refusal is short");
}

template <typename T>
void check_arg(const commands::Arg<T>& read) {
  if (!read) {
    check_refusal(read.error());
  }
}

void check_typed_readers(const commands::Call& call) {
  for (std::string_view key : kKeys) {
    auto text = commands::required_text(call, key);
    expect(!text || call.args.at(key) == *text, "a text argument is read as given");
    check_arg(text);
    auto flag = commands::required_bool(call, key);
    expect(!flag || call.args.at(key) == *flag, "a flag argument is read as given");
    check_arg(flag);
    auto count = commands::required_int(call, key);
    expect(!count || call.args.at(key).is_number(), "a whole number is read from a number only");
    check_arg(count);
    check_arg(commands::required_number(call, key));
    check_arg(commands::required_value(call, key));
    check_arg(commands::optional_text(call, key));
    check_arg(commands::optional_bool(call, key));
    check_arg(commands::optional_int(call, key));
  }
}

// A record read is written and read back to the same record; one in a list as well.
template <typename S>
void check_record_form(const commands::Call& call, const base::RecordForm<S>& form) {
  auto record = commands::read_record_argument(call, "record", form);
  check_arg(record);
  if (record) {
    const Json written = base::record_json(form, *record);
    auto again = base::parse_record(form, written);
    expect(again && same(base::record_json(form, *again), written),
           "a record written reads back the same");
  }
  auto list = commands::read_record_list_argument(call, "items", form);
  check_arg(list);
  auto whole = base::parse_record(form, call.args);
  if (!whole) {
    expect(dumps(Json(whole.error())), "a record's complaint can be sent as JSON");
  }
}

void check_command_arguments(std::string_view text) {
  auto args = shell::read_command_arguments(text);
  if (!args) {
    expect(dumps(Json(args.error())), "the argument refusal can be sent as JSON");
    // Under the same rules: a member given twice ahead of the deep part is refused first.
    auto deep = base::parse_json(text, {.refuse_duplicate_members = true});
    const bool too_deep = !deep && deep.error().kind == JsonParseError::Kind::too_deep;
    expect(too_deep == (args.error() == shell::too_deep_text()),
           "too deep arguments are refused with the depth text, and only they");
    return;
  }
  expect(args->is_object(), "arguments are an object");
  commands::Call call;
  call.name = "fuzz_command";
  call.args = std::move(*args);
  check_typed_readers(call);
  check_record_form(call, voice::voice_settings_form());
  check_record_form(call, voice::tts_settings_form());
  check_record_form(call, voice::wake_word_settings_form());
  check_record_form(call, invoicing::invoice_settings_form());
  check_record_form(call, invoicing::invoice_line_item_form());
  check_record_form(call, settings::general_settings_form());
  check_record_form(call, settings::provider_settings_form());
}

}  // namespace

void read_json_inputs(std::string_view text) {
  check_parse_rules(text);
  check_command_arguments(text);
}

}  // namespace mirevast::fuzz
