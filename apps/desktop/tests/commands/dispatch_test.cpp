// The dispatch road: exact names only, synchronous answers inside the call, asynchronous ones
// from a task, and an answer even when a body throws.

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "commands/args.hpp"
#include "commands/registry.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::commands {
namespace {

// One body serves both the sync and the async registration, so any difference between their
// answers comes from the dispatch. A refused argument is passed on as the error.
Outcome echo_message(Call& call) {
  auto message = required_text(call, "message");
  if (!message) {
    return std::unexpected(message.error());
  }
  return Json(*message);
}

class DispatchTest : public ::testing::Test {
 protected:
  // The no-data command answers with the number of arguments it sees, which lets a test tell
  // whether the sent ones reached it.
  DispatchTest() {
    registry.add({"echo_message_sync", Kind::sync, Subsystem::core, false, echo_message});
    registry.add({"echo_message_async", Kind::async, Subsystem::core, false, echo_message});
    registry.add({"throwing_command", Kind::async, Subsystem::core, false,
                  [](Call&) -> Outcome { throw std::runtime_error("boom"); }});
    registry.add({"no_data_command", Kind::async_no_data, Subsystem::core, false,
                  [](Call& call) -> Outcome { return Json(call.args.size()); }});
  }

  // Dispatches and waits; nullopt when the name was not handled.
  std::optional<Outcome> call(std::string name, Json args) {
    // The answer may be set on a pool thread or, for a sync command, on this one before dispatch
    // returns; the promise covers both. It takes one value only, so a second answer would throw.
    std::promise<Outcome> answered;
    auto future = answered.get_future();
    Call c{name, std::move(args), nullptr, nullptr};
    bool handled = dispatch_command(registry, pool, std::move(c), [&](Outcome outcome) {
      answered.set_value(std::move(outcome));
    });
    // Has to come before the wait: an unhandled name never gets an answer, and get() would block
    // for good.
    if (!handled) {
      return std::nullopt;
    }
    return future.get();
  }

  runtime::TaskPool pool{2, 1};
  CommandRegistry registry;
};

TEST_F(DispatchTest, UnknownNamesAreNotHandled) {
  // "echo_message" is the common start of two registered names, and others differ only in case or
  // by a trailing space, so neither prefixes nor near matches may be accepted.
  for (const std::string& name :
       std::vector<std::string>{"echo_message", "ECHO_MESSAGE_SYNC", "echo_message_sync ", "short",
                                std::string(39, 'a'), ""}) {
    EXPECT_FALSE(call(name, Json::object()).has_value()) << name;
  }
  EXPECT_EQ(not_found_text("web_searc"), "Command web_searc not found");
}

TEST_F(DispatchTest, SynchronousCommandAnswersBeforeDispatchReturns) {
  bool answered = false;
  Call c{"echo_message_sync", Json{{"message", "hallo"}}, nullptr, nullptr};
  // The flag is read right after dispatch without any wait, which holds only because a sync body
  // answers on the calling thread.
  dispatch_command(registry, pool, std::move(c), [&](Outcome outcome) {
    answered = true;
    EXPECT_EQ(*outcome, Json("hallo"));
  });
  EXPECT_TRUE(answered);
}

// One German sentence per kind of fault, naming the key and never the value.
TEST_F(DispatchTest, ArgumentRefusalsAreGermanAndNameOnlyTheKey) {
  // An explicit null counts as missing, not as a wrong type. The array holds a word that must not
  // turn up in the refusal, which the comparison of the whole text ensures.
  const std::pair<Json, std::string_view> cases[] = {
      {Json::object(), "„message“ fehlt."},
      {Json{{"message", nullptr}}, "„message“ fehlt."},
      {Json{{"message", 5}}, "„message“ muss ein Text sein."},
      {Json{{"message", Json::array({"geheim"})}}, "„message“ muss ein Text sein."},
  };
  for (const auto& [args, refusal] : cases) {
    auto answer = call("echo_message_async", args);
    // The outer optional says that the name was handled, the inner result that the command failed.
    ASSERT_TRUE(answer && !*answer) << args.dump();
    EXPECT_EQ(answer->error().value, Json(refusal)) << args.dump();
  }
}

TEST_F(DispatchTest, ThrowingBodyStillAnswersWithCommandError) {
  // The exception becomes an ordinary error object with a text and no code; without that the
  // waiting caller would never get its answer.
  auto outcome = call("throwing_command", Json::object());
  ASSERT_TRUE(outcome && !*outcome);
  const Json& failure = outcome->error().value;
  ASSERT_TRUE(failure.is_object());
  EXPECT_FALSE(failure["message"].get<std::string>().empty());
  EXPECT_FALSE(failure.contains("code"));
}

TEST_F(DispatchTest, CommandWithoutRequestDataSeesNoArguments) {
  // Two arguments are sent and the body counts none, so they are dropped before it runs.
  auto outcome = call("no_data_command", Json{{"anything", 1}, {"more", 2}});
  ASSERT_TRUE(outcome && *outcome);
  EXPECT_EQ(**outcome, Json(0));
}

// The serialized text is compared, so the key order counts too: message first, then code. An
// absent code leaves no null behind.
TEST(CommandErrorForm, CodeIsLeftOutWhenAbsent) {
  EXPECT_EQ(command_error_json(command_error("x")).dump(), R"({"message":"x"})");
  EXPECT_EQ(command_error_json(command_error("x", "write_refused")).dump(),
            R"({"message":"x","code":"write_refused"})");
}

}  // namespace
}  // namespace mirevast::commands
