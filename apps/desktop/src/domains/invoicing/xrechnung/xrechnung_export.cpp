/*
 * Reads an invoice, checks it and writes its XML file, for local and hosted invoices alike. Both
 * kinds are brought into the same DocumentInputs, so the readiness calls share one issue list and
 * the exports share one chain of check, render and write. Each step hands back its error, and the
 * first one ends the export before a file is written. The local functions also need a write scope
 * and a pooled connection, and the local export is recorded in the audit log.
 */
#include "domains/invoicing/xrechnung/xrechnung_export.hpp"

#include <span>

#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/invoicing/cloud/cloud_document_inputs.hpp"
#include "domains/invoicing/document_inputs.hpp"
#include "domains/invoicing/present_text.hpp"
#include "domains/invoicing/stored_tax_breakdown.hpp"
#include "domains/invoicing/xrechnung/xrechnung_xml.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

// "- <message> (<term>)", one line per issue.
std::string issue_lines(std::span<const XRechnungIssue> issues) {
  std::string lines;
  for (const XRechnungIssue& issue : issues) {
    // The break goes before each line but the first, so the text has no trailing newline.
    if (!lines.empty()) {
      lines += '\n';
    }
    lines += "- " + issue.message + " (" + issue.bt + ")";
  }
  return lines;
}

// Returns the first check that fails, but the field check gathers its issues into one message, so
// the user learns of them together.
std::expected<void, InvoicingError> check_exportable(const DocumentInputs& s) {
  using Kind = InvoicingError::Kind;
  MIREVAST_TRY(require_document_inputs(s));
  // The document prints the tax identity recorded on the invoice, not today's settings.
  if (!is_present(s.invoice.issuer_tax_number) && !is_present(s.invoice.issuer_vat_id)) {
    // Either identity is enough to get past this point; an invoice with only a tax number is still
    // stopped by the BT-31 issue collected next.
    return std::unexpected(invoicing_error(Kind::tax_identity_missing));
  }
  const auto issues = collect_xrechnung_issues(s.invoice, s.items, s.settings);
  if (!issues.empty()) {
    return std::unexpected(invoicing_error(Kind::xrechnung_incomplete, issue_lines(issues)));
  }
  // The renderer computes its amounts from the positions again. Without this comparison the XML
  // could state a total of 11901 cents where the invoice has 11900 stored.
  if (!breakdown_matching_stored(stored_totals_of(s.invoice), taxable_lines_of(s.items))) {
    return std::unexpected(invoicing_error(Kind::totals_not_from_items));
  }
  return {};
}

std::expected<std::string, InvoicingError> write_document(const std::filesystem::path& data_dir,
                                                          std::string_view stem,
                                                          const std::string& xml) {
  using Kind = InvoicingError::Kind;
  // An empty folder would turn the path below into a relative one, and the file would land under
  // the working directory.
  if (data_dir.empty()) {
    return std::unexpected(
        invoicing_error(Kind::document_not_written, std::string(runtime::kDataFolderUnknown)));
  }
  const std::filesystem::path file =
      data_dir / runtime::kInvoicesFolder / (std::string(stem) + ".xrechnung.xml");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
  if (auto written = base::replace_file(file, {bytes, xml.size()}); !written) {
    return std::unexpected(
        invoicing_error(Kind::document_not_written, platform::file_error_text(written.error())));
  }
  // A path need not be valid UTF-8 on every platform, so it is converted before it is handed on as
  // text.
  return base::to_valid_utf8(file.string());
}

// `stem`.xrechnung.xml in the invoices folder of a document that passes every check.
std::expected<std::string, InvoicingError> export_document(const runtime::AppState& state,
                                                           const DocumentInputs& inputs,
                                                           std::string_view stem) {
  // Must come before rendering, because the renderer leaves out blank fields without reporting
  // them.
  MIREVAST_TRY(check_exportable(inputs));
  const std::string xml = render_xrechnung_xml(inputs.invoice, inputs.items,
                                               xrechnung_seller(inputs.settings, inputs.invoice));
  return write_document(state.data_dir, stem, xml);
}

}  // namespace

std::expected<std::vector<XRechnungIssue>, InvoicingError> check_xrechnung_readiness(
    runtime::AppState& state, std::int64_t invoice_id) {
  // The check asks for the same scope as the export, so it reads the invoice under the same
  // account and fails likewise when there is no scope.
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const DocumentInputs stored,
               read_document_inputs(connection.get(), scope, invoice_id));
  return collect_xrechnung_issues(stored.invoice, stored.items, stored.settings);
}

std::expected<std::string, InvoicingError> generate_invoice_xrechnung(runtime::AppState& state,
                                                                      std::int64_t invoice_id) {
  // Runs first, so a refused export takes no connection and reads no invoice. The call returns a
  // value when the write is blocked, which is why a filled result is the error case.
  if (auto blocked =
          account::block_local_business_write(state.pool, "commerce", state.runtime_mode)) {
    return std::unexpected(invoicing_error(std::move(*blocked)));
  }
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const DocumentInputs stored,
               read_document_inputs(connection.get(), scope, invoice_id));
  MIREVAST_TRY(std::string path, export_document(state, stored, std::to_string(invoice_id)));
  // Recorded only once the file is written, so a failed export leaves no entry.
  audit::audit_committed_write(connection.get(), scope, "invoice_xrechnung_generated", "invoice",
                               invoice_id, std::nullopt);
  return path;
}

std::expected<std::vector<XRechnungIssue>, InvoicingError> check_cloud_xrechnung_readiness(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id) {
  MIREVAST_TRY(const DocumentInputs inputs, read_cloud_document_inputs(state, account, invoice_id));
  return collect_xrechnung_issues(inputs.invoice, inputs.items, inputs.settings);
}

std::expected<std::string, InvoicingError> generate_cloud_invoice_xrechnung(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id) {
  MIREVAST_TRY(const DocumentInputs inputs, read_cloud_document_inputs(state, account, invoice_id));
  // The prefix keeps hosted exports apart from local ones, which are named by the bare number,
  // such as 42.xrechnung.xml. The id becomes part of a file name only after the lookup has
  // succeeded.
  return export_document(state, inputs, "cloud-" + std::string(invoice_id));
}

}  // namespace mirevast::invoicing
