#pragma once
// The PDF of one invoice of the signed-in account's organisation in the hosted backend, on the
// same page as a local invoice: the stored figures and tax identity of the hosted row, the
// issuer's name, address, bank account and footer from the local settings. The file is
// "cloud-<id>.pdf" in the folder given, so it never meets a local invoice's file, and its path
// is then recorded on the hosted invoice. Nothing is written to the local database.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// The written file's path. An id of another form than a backend id, or of no invoice of the
// organisation, is `invoice_not_found` before the items are asked for. When recording the path
// fails, the file stays written.
std::expected<std::string, InvoicingError> render_cloud_invoice_pdf(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id,
    const std::filesystem::path& folder);

}  // namespace mirevast::invoicing
