/*
 * Runs one administration action within a correlation flow: it logs the start, fetches the
 * session, calls the hosted function and logs a failure. The flow's id appears in both log lines
 * and in the returned error, which links a user's report to the log.
 */
#include "domains/admin/admin_action.hpp"

#include <string>

#include "base/try.hpp"
#include "domains/admin/admin_cloud.hpp"
#include "domains/admin/admin_session.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"

namespace mirevast::admin {

namespace {

constexpr std::string_view kTarget = "mirevast::admin";

}  // namespace

std::expected<Json, AdminError> run_admin_action(const runtime::AppState& state,
                                                 std::string_view action, const Json& parameters) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::admin_action);
  // Has to stay alive until the function returns, so that the calls below run inside the flow's
  // span.
  const logging::SpanScope in_flow(flow.span);
  const std::string reference = flow.id.to_string();
  logging::info(kTarget, "admin action started",
                {{"correlation_id", reference}, {"operation", std::string(action)}});
  // A failed lookup is passed on as it is, while a lookup without a session becomes signed_out
  // below.
  MIREVAST_TRY(const auto cloud, current_admin_session(state));
  if (!cloud) {
    return std::unexpected(AdminError{AdminError::Kind::signed_out, {}, {}});
  }
  auto answer =
      call_admin_function(cloud->settings, cloud->session.access_token.view(), action, parameters);
  if (!answer) {
    AdminError error = std::move(answer).error();
    logging::error(kTarget, "admin action failed",
                   {{"correlation_id", reference},
                    {"operation", std::string(action)},
                    {"error", describe(error)}});
    error.reference = reference;
    return std::unexpected(error);
  }
  return std::move(*answer);
}

}  // namespace mirevast::admin
