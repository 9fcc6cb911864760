/*
 * Copies the assistant's identity to and from a hosted table through its REST interface, addressed
 * by user id. Fetching reads a row into an IdentityRow, and identity_from_row then applies the
 * same allowed values as the local store; whatever goes wrong on the way gives no identity.
 * Pushing sends the whole identity as an insert that may overwrite and reports nothing back.
 * Neither direction touches the local database, so the caller decides what to do with a fetched
 * identity.
 */
#include "domains/settings/ai_identity_cloud.hpp"

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::settings {

namespace {

constexpr std::string_view kTablePath = "/rest/v1/mirevast_ai_identity";
constexpr std::string_view kSelectedColumns =
    "select=preferred_address,assistant_name,user_gender,voice_id,setup_completed,"
    "voice_setup_required";

// A flag the row may leave out (read as false) but not give as null.
struct AbsentFalseFlagForm : base::BoolForm {
  static constexpr bool kOptionalInJson = true;
};

std::string text_of(const std::optional<std::string>& text) {
  return text.value_or(std::string());
}

// The row is wrapped in an array, the form for inserting several rows, here with one. The user id
// comes from the caller because AiIdentity has none, and voice_setup_required is sent along
// although the local store leaves it out.
Json upsert_body(std::string_view user_id, const AiIdentity& identity) {
  const Json row{{"user_id", user_id},
                 {"preferred_address", identity.preferred_address},
                 {"assistant_name", identity.assistant_name},
                 {"user_gender", identity.user_gender},
                 {"voice_id", identity.voice_id},
                 {"setup_completed", identity.setup_completed},
                 {"voice_setup_required", identity.voice_setup_required}};
  return Json::array({row});
}

}  // namespace

const base::RecordForm<IdentityRow>& identity_row_form() {
  using base::json_only_field;
  using Row = IdentityRow;
  // Text columns may be null in a row; they are read as absent, and text_of later makes them empty
  // strings.
  const base::OptionalTextForm text;
  static const base::RecordForm<Row> form{
      "IdentityRow",
      {json_only_field("preferred_address", &Row::preferred_address, text),
       json_only_field("assistant_name", &Row::assistant_name, text),
       json_only_field("user_gender", &Row::user_gender, text),
       json_only_field("voice_id", &Row::voice_id, text),
       json_only_field("setup_completed", &Row::setup_completed, AbsentFalseFlagForm{}),
       json_only_field("voice_setup_required", &Row::voice_setup_required, AbsentFalseFlagForm{})}};
  return form;
}

AiIdentity identity_from_row(const IdentityRow& row) {
  AiIdentity identity;
  identity.preferred_address = text_of(row.preferred_address);
  identity.assistant_name = text_of(row.assistant_name);
  const std::string gender = text_of(row.user_gender);
  identity.user_gender = is_identity_gender(gender) ? gender : std::string();
  const std::string voice = text_of(row.voice_id);
  identity.voice_id = is_identity_voice(voice) ? voice : std::string();
  // Set before setup_completed, which depends on it. A row with voice "male_9" and setup_completed
  // true gives an empty voice, voice_setup_required true and setup_completed false. The row's own
  // flag is kept even when its voice is a valid one.
  identity.voice_setup_required =
      row.voice_setup_required || (!voice.empty() && identity.voice_id.empty());
  identity.setup_completed = row.setup_completed && !identity.voice_setup_required;
  return identity;
}

std::optional<AiIdentity> read_identity_answer(int status, std::string_view body) {
  if (status != 200) {
    return std::nullopt;  // a refused token (401, 403) included: the local copy serves
  }
  auto rows = cloud::parse_row_list(status, body, identity_row_form());
  // An unreadable body and a user without a row look the same to the caller: both give none.
  if (!rows || rows->empty()) {
    return std::nullopt;
  }
  return identity_from_row(rows->front());
}

std::optional<AiIdentity> fetch_cloud_ai_identity(const cloud::CloudSettings& settings,
                                                  std::string_view access_token,
                                                  std::string_view user_id,
                                                  const net::HttpClient& client) {
  cloud::HostedRequest request;
  // The id is percent-encoded like every filter value, so it can only ever name one user.
  request.path = std::string(kTablePath) + "?" + cloud::eq_filter("user_id", user_id) + "&" +
                 std::string(kSelectedColumns);
  request.access_token.emplace(access_token);
  const auto answer = cloud::send_hosted(settings, request, client);
  // No answer at all is treated like a refused one, so the caller has a single case to handle.
  if (!answer) {
    return std::nullopt;
  }
  return read_identity_answer(answer->status, answer->body);
}

void push_cloud_ai_identity(const cloud::CloudSettings& settings, std::string_view access_token,
                            std::string_view user_id, const AiIdentity& identity,
                            const net::HttpClient& client) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = std::string(kTablePath);
  request.access_token.emplace(access_token);
  // With the replace handler, bytes that are not valid UTF-8 are written as the replacement
  // character; the default handler would throw out of this function instead.
  request.json_body =
      upsert_body(user_id, identity).dump(-1, ' ', false, Json::error_handler_t::replace);
  // merge-duplicates makes the POST update a row whose key already exists, where a plain insert
  // would be refused as a duplicate on the second push. return=minimal keeps the written row out
  // of the answer, which is not read anyway.
  request.headers.push_back({"Prefer", "resolution=merge-duplicates,return=minimal"});
  // The local save is what counts; the backend's answer, or its absence, changes nothing.
  (void)cloud::send_hosted(settings, request, client);
}

}  // namespace mirevast::settings
