// Arguments from outside as a command reads them: the text through the one argument reader,
// then the typed readers of a command. A repeated member anywhere, a fraction for an integer
// and a non-object for a record are refused before any command body runs.

#include <gtest/gtest.h>

#include "base/record_form.hpp"
#include "commands/record_argument.hpp"
#include "shell/command_arguments.hpp"

namespace mirevast::shell {
namespace {

struct Line {
  std::string description;
  std::int64_t quantity = 0;
};

const base::RecordForm<Line>& line_form() {
  static const base::RecordForm<Line> form{
      "Line",
      {base::json_only_field("description", &Line::description, base::TextForm{}),
       base::json_only_field("quantity", &Line::quantity, base::Int64Form{})}};
  return form;
}

// What the command `demo` makes of the text: its integer "n" and its record "line", or the
// first refusal's text.
std::string read_demo(std::string_view text) {
  auto args = read_command_arguments(text);
  if (!args) {
    return args.error();
  }
  commands::Call call;
  call.name = "demo";
  call.args = std::move(*args);
  auto n = commands::required_int(call, "n");
  if (!n) {
    return n.error().value.get<std::string>();
  }
  auto line = commands::read_record_argument(call, "line", line_form());
  if (!line) {
    return line.error().value.get<std::string>();
  }
  return std::to_string(*n) + " " + line->description + " " + std::to_string(line->quantity);
}

TEST(CommandArguments, RepeatedMembersFractionsAndNonObjectsAreRefused) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"n":7,"line":{"description":"Tee","quantity":2}})", "7 Tee 2"},
      {R"({"n":7,"line":{"description":"Tee","quantity":2},"other":{"a":1}})", "7 Tee 2"},
      {R"({"n":7,"n":8,"line":{"description":"Tee","quantity":2}})", "„n“ ist doppelt angegeben."},
      {R"({"n":7,"line":{"description":"Tee","quantity":2,"quantity":3}})",
       "„quantity“ ist doppelt angegeben."},
      {R"({"n":7,"line":{"description":"Tee","quantity":2},"x":[{"a":1,"a":1}]})",
       "„a“ ist doppelt angegeben."},
      {R"({"n":7.0,"line":{"description":"Tee","quantity":2}})", "„n“ muss eine ganze Zahl sein."},
      {R"({"n":7,"line":{"description":"Tee","quantity":2.5}})",
       "„line“ hat nicht die erwartete Form."},
      {R"({"n":7,"line":"Tee"})", "„line“ hat nicht die erwartete Form."},
      {R"({"n":7,"line":null})", "„line“ fehlt."},
      {R"([{"n":7}])", "Die Argumente müssen ein JSON-Objekt sein."},
      {R"({"n":7,)", "Die Argumente müssen ein JSON-Objekt sein."},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(read_demo(text), expected) << text;
  }
}

}  // namespace
}  // namespace mirevast::shell
