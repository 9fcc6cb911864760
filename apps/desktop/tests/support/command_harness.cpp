/*
 * Builds an application state with the real command table and engines, and sends commands through
 * the dispatcher by name. outcome turns the dispatcher's callback into a blocking call by way of a
 * promise; call and text build on it and flatten success and failure into one value.
 * answered_during_dispatch does not wait, which is how a test tells a synchronous command from a
 * later answer.
 */
#include "support/command_harness.hpp"

#include <gtest/gtest.h>

#include <future>

#include "app/all_commands.hpp"
#include "app/domain_services.hpp"
#include "base/json_text.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "platform/linux/tesseract_text_recogniser.hpp"

namespace mirevast::testing {

CommandHarness::CommandHarness() {
  app::register_all_commands(registry_);
  // The state only points to the pool, which is a member beside it and so shares the harness's
  // lifetime.
  state_.tasks = &tasks_;
  state_.platform.pdf = std::make_shared<platform::LinuxPdfReader>();
  app::provide_domain_services(
      state_,
      {.modules = MIREVAST_ENGINE_MODULE_DIR,
       .platform = {
           .recogniser = std::make_shared<platform::TesseractTextRecogniser>(),
           .invoice_pages = platform::invoice_pages_on_first_use(MIREVAST_ENGINE_MODULE_DIR),
           .series_rules = platform::series_rules_on_first_use(MIREVAST_ENGINE_MODULE_DIR),
           .workbooks = platform::workbook_reader_on_first_use(MIREVAST_ENGINE_MODULE_DIR)}});
}

commands::Outcome CommandHarness::outcome(std::string_view name, Json args) {
  std::promise<commands::Outcome> answer;
  auto answered = answer.get_future();
  const bool handled = commands::dispatch_command(
      registry_, tasks_, commands::Call{name, std::move(args), &state_, channels_},
      [&answer](commands::Outcome outcome) { answer.set_value(std::move(outcome)); });
  // Nothing will fulfil the promise for an unknown name, so waiting on it would hang the test. The
  // failure is recorded and a refusal returned instead.
  if (!handled) {
    ADD_FAILURE() << name << " is not a command";
    return commands::refusal("not a command");
  }
  return answered.get();
}

Json CommandHarness::call(std::string_view name, Json args) {
  commands::Outcome answer = outcome(name, std::move(args));
  return answer ? base::opened_json(std::move(*answer)) : answer.error().value;
}

std::string CommandHarness::text(std::string_view name, Json args) {
  commands::Outcome answer = outcome(name, std::move(args));
  if (answer) {
    return base::json_text_of(*answer);
  }
  // A refusal is a plain string and comes back without quotes; dump() would turn busy into "busy"
  // with the quotes in it.
  const Json& failure = answer.error().value;
  return failure.is_string() ? failure.get<std::string>() : failure.dump();
}

std::optional<commands::Outcome> CommandHarness::answered_during_dispatch(std::string_view name,
                                                                          Json args) {
  // The callback writes into this local by reference, so an answer has to come before the function
  // returns. Empty means that none had come by then.
  std::optional<commands::Outcome> answer;
  const bool handled = commands::dispatch_command(
      registry_, tasks_, commands::Call{name, std::move(args), &state_, channels_},
      [&answer](commands::Outcome outcome) { answer = std::move(outcome); });
  EXPECT_TRUE(handled) << name;
  return answer;
}

}  // namespace mirevast::testing
