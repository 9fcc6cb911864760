#pragma once
// Where the focus finds the account's invoices. The shipped build reads the hosted invoices,
// whether or not the cloud is switched on in the settings, every page of them up to the total
// the backend counts; the development and test builds read the local invoices of the scope.
// Each load reads afresh; the paid sums are matched to their invoices in one pass.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/mentor/focus_candidates.hpp"
#include "domains/mentor/mentor_error.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::mentor {

struct FocusInvoices {
  std::vector<FocusCandidate> candidates;
  // Whether every invoice of the account was read: only then can one be said to be gone.
  bool complete = true;
};

// The scope names the local invoices; the hosted ones are the signed-in organisation's.
std::expected<FocusInvoices, MentorError> load_focus_invoices(runtime::AppState& state,
                                                              std::string_view scope,
                                                              runtime::RuntimeMode mode);

}  // namespace mirevast::mentor
