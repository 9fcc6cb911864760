/*
 * Answers synchronous commands from values held in the program, apart from the voice diagnostic,
 * which writes a log record and answers null. register_system_commands hands the handlers to the
 * registry, the catalogue ones as lambdas that drop the unused call. The handlers share no state,
 * so the order of calls does not matter.
 */
#include "commands/system_commands.hpp"

#include "build_info.hpp"
#include "commands/args.hpp"
#include "logging.hpp"
#include "provider_catalogues.hpp"
#include "runtime_mode.hpp"

namespace mirevast::commands {

namespace {

// Equal to the number of Subsystem::core; every command registered below carries it.
constexpr int kOwner = 1;

Outcome get_runtime_mode(Call&) {
  return Json(runtime_mode_text(built_runtime_mode()));
}

Outcome is_local_backend_test_build(Call&) {
  return Json(is_local_backend_url(build_info::kApiBaseUrl));
}

// Both texts are read before anything is logged, so a call that lacks one of them returns that
// argument's failure and leaves no half-filled record.
Outcome log_voice_diagnostic(Call& call) {
  auto stage = required_text(call, "stage");
  if (!stage) {
    return std::unexpected(stage.error());
  }
  auto detail = required_text(call, "detail");
  if (!detail) {
    return std::unexpected(detail.error());
  }
  logging::info("mirevast::voice::live", "live voice",
                {{"stage", std::move(*stage)}, {"detail", std::move(*detail)}});
  return Json(nullptr);
}

}  // namespace

bool is_local_backend_url(std::string_view base_url) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  auto first = base_url.find_first_not_of(kBlank);
  // Without this return, substr below would be called with npos and throw std::out_of_range.
  if (first == std::string_view::npos) {
    return false;
  }
  base_url = base_url.substr(first, base_url.find_last_not_of(kBlank) - first + 1);
  while (!base_url.empty() && base_url.back() == '/') {
    base_url.remove_suffix(1);
  }
  return base_url.find("127.0.0.1") != std::string_view::npos ||
         base_url.find("localhost") != std::string_view::npos;
}

void register_system_commands(CommandRegistry& registry) {
  registry.add({"get_runtime_mode", Kind::sync, kOwner, false, get_runtime_mode});
  registry.add(
      {"is_local_backend_test_build", Kind::sync, kOwner, false, is_local_backend_test_build});
  registry.add({"log_voice_diagnostic", Kind::sync, kOwner, false, log_voice_diagnostic});
  registry.add({"list_orderflow_providers", Kind::sync, kOwner, false,
                [](Call&) -> Outcome { return orderflow_providers_json(); }});
  registry.add({"list_news_providers", Kind::sync, kOwner, false,
                [](Call&) -> Outcome { return news_providers_json(); }});
  registry.add({"calendar_providers", Kind::sync, kOwner, false,
                [](Call&) -> Outcome { return calendar_providers_json(); }});
}

}  // namespace mirevast::commands
