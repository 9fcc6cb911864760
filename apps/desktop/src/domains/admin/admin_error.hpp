#pragma once
// The one error of the administration console: the administration function's refusals and
// failures as the client reads them (the first seven kinds), the audit export's local
// failures, and what kept a request from being sent (nobody signed in, the stored settings or
// the session unreadable). A failure of an action run in its correlation flow carries the flow's
// id, which the user's text shows as " (MV-<16 hex digits>)" so that a report finds the log lines.

#include <optional>
#include <string>

#include "cloud/session_store.hpp"

namespace mirevast::admin {

struct AdminError {
  enum class Kind {
    not_configured,       // a backend setting is blank; nothing was sent
    session_expired,      // 401
    forbidden,            // 403; detail: the function's reason, shown
    rejected,             // 409; detail: the reason, shown
    invalid_request,      // 400 or 404; detail: the reason, shown
    unreachable,          // no answer, 429, 5xx; detail: the reason, shown, or empty
    unexpected_response,  // detail: why the answer was not what a call expects, for the log
    no_data_location,     // the export found no data folder to write to
    export_file,          // detail: the operating system's text
    answer_too_large,     // the function's answer passed its size limit
    signed_out,           // nobody is signed in; nothing was sent
    database,             // the stored settings could not be read; detail: the engine's text
    session,              // cause: why the stored session could not be read or renewed
  };
  Kind kind;
  std::string detail;
  std::string reference;  // the correlation id's text; empty outside an action's flow
  std::optional<cloud::SessionError> session_cause = {};

  bool operator==(const AdminError&) const = default;
};

// "Kein Admin-Zugriff: …", "Aktion abgelehnt: …", … without the reference. A reason is the
// function's "reason" member; its body itself, and what the transport said, are never shown.
std::string describe(const AdminError& error);

}  // namespace mirevast::admin
