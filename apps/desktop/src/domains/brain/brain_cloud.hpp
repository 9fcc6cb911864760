#pragma once
// The frame of every request the brain graph makes to the hosted backend: the two checks each
// operation runs first (the backend is configured and reached over a secure address; the
// account's organisation is known and of the expected form), the three request shapes (reading
// rows, counting rows, calling a remote function) and the wording of the backend guard's
// refusal. Only 2xx answers are successes. Nothing is cached or retried here.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/brain/brain_error.hpp"

namespace mirevast::brain {

// The stored settings and a copy of the signed-in session's access token.
struct BrainCloudContext {
  cloud::CloudSettings settings;
  std::string access_token;
};

template <typename T>
using BrainResult = std::expected<T, BrainGraphError>;

inline constexpr std::string_view kCredentialRefusal =
    "Das sieht aus wie ein Zugangsschlüssel oder Passwort. Zugangsdaten werden nicht im Gehirn "
    "gespeichert — sie gehören in die Verbindungseinstellungen, wo sie verschlüsselt abgelegt "
    "werden.";

// Address and publishable key present once trimmed, and the address https, or http to this
// machine, so that the bearer token never crosses a network in the clear.
BrainResult<void> check_configured(const BrainCloudContext& context);

// The organisation of the signed-in account, in the form of an organisation id.
BrainResult<std::string> brain_organization(const BrainCloudContext& context);

// The rows of a GET to `path` (with its whole query), read with the row form; a repeated key,
// a missing required one or a value of the wrong type makes the whole answer malformed.
template <typename T>
BrainResult<std::vector<T>> get_brain_rows(const BrainCloudContext& context, std::string_view path,
                                           const base::RecordForm<T>& form);

// The same, every element taken as it is.
BrainResult<std::vector<Json>> get_brain_values(const BrainCloudContext& context,
                                                std::string_view path);

// Every row of a read the backend may cap (or its `limits.most` first ones), page after page
// (cloud/every_page.hpp).
template <typename T>
BrainResult<std::vector<T>> get_every_brain_row(const BrainCloudContext& context,
                                                std::string_view path,
                                                const base::RecordForm<T>& form,
                                                cloud::PageLimits limits = {});

// Rows `offset` on, at most `limit`, of a read the backend may cap, with the exact number of
// rows the whole read holds when `count` asks for it (cloud/every_page.hpp); `parse` reads one
// answer's rows. An answer without the count asked for is unexpected.
template <typename T, typename Parse>
BrainResult<cloud::CountedRows<T>> get_brain_window(const BrainCloudContext& context,
                                                    std::string_view path, std::uint64_t offset,
                                                    std::uint64_t limit, Parse parse,
                                                    cloud::PageCount count);

// The exact number of the organisation's rows of `table` that pass `filter` (ready query
// pairs, may be empty), from the answer's Content-Range; no row travels.
BrainResult<std::int64_t> count_cloud_rows(const BrainCloudContext& context,
                                           std::string_view organization_id, std::string_view table,
                                           std::string_view filter);

// The answer to a count that came without its Content-Range.
BrainGraphError missing_count();

// The total after the last "/" ("0-0/42", "*/0", "42"): an optional sign and digits.
BrainResult<std::int64_t> parse_content_range_total(std::string_view value);

// POST "/rest/v1/rpc/<function>" with the body; the answer's text on 2xx.
BrainResult<std::string> call_brain_rpc(const BrainCloudContext& context, std::string_view function,
                                        const Json& body);

// The sentence for a refusal of the backend's guard.
std::string credential_refusal_error(std::string_view answer);

// The GET behind get_brain_rows: its body on 2xx.
BrainResult<std::string> get_brain_body(const BrainCloudContext& context, std::string_view path);

template <typename T>
BrainResult<std::vector<T>> get_brain_rows(const BrainCloudContext& context, std::string_view path,
                                           const base::RecordForm<T>& form) {
  auto body = get_brain_body(context, path);
  if (!body) {
    return std::unexpected(std::move(body.error()));
  }
  auto rows = cloud::parse_row_list(200, *body, form);
  if (!rows) {
    return std::unexpected(from_cloud_error(rows.error()));
  }
  return std::move(*rows);
}

template <typename T>
BrainResult<std::vector<T>> get_every_brain_row(const BrainCloudContext& context,
                                                std::string_view path,
                                                const base::RecordForm<T>& form,
                                                cloud::PageLimits limits) {
  auto rows = cloud::fetch_every_page(context.settings, context.access_token, path, form, limits);
  if (!rows) {
    return std::unexpected(from_cloud_error(rows.error()));
  }
  return std::move(*rows);
}

template <typename T, typename Parse>
BrainResult<cloud::CountedRows<T>> get_brain_window(const BrainCloudContext& context,
                                                    std::string_view path, std::uint64_t offset,
                                                    std::uint64_t limit, Parse parse,
                                                    cloud::PageCount count) {
  auto window = cloud::fetch_window_rows<T>(context.settings, context.access_token, path, offset,
                                            limit, std::move(parse), count);
  if (!window) {
    return std::unexpected(from_cloud_error(window.error()));
  }
  if (count == cloud::PageCount::exact && !window->total) {
    return std::unexpected(missing_count());
  }
  return std::move(*window);
}

}  // namespace mirevast::brain
