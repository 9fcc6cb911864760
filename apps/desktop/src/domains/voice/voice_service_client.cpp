/*
 * Gathers what a call to the voice service needs, builds its requests and turns a text into
 * decoded speech audio. voice_service_access supplies the base address and possibly a token, and
 * voice_service_request joins them with a path into a request that synthesize_with_voice_service
 * completes as a JSON POST. Failures on the way become a VoiceError, whose detail is German where
 * this code words it. A missing token does not stop the call here; the service decides about it.
 */
#include "domains/voice/voice_service_client.hpp"

#include "base/json_parse.hpp"
#include "base/unicode_space.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "domains/voice/capture/wav_decode.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kSpeechPath = "/api/voice/tts";

// An absent member and one that is not text both read as empty, so an odd error body still leads
// to a message.
std::string member_text(const Json& body, const char* name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

bool voice_service_configured(std::string_view base) {
  return !base::trim_white_space(base).empty();
}

VoiceServiceAccess voice_service_access(runtime::AppState& state) {
  VoiceServiceAccess access;
  access.base = state.service<VoiceService>().service_base;
  // Each early return hands back the base address without a token, so the caller can still make
  // the request.
  if (!voice_service_configured(access.base) || !state.secrets) {
    return access;
  }
  const auto settings =
      load_stored(state, [](sqlite3* db) { return cloud::load_cloud_settings(db); });
  if (!settings) {
    return access;
  }
  auto session = cloud::current_cloud_session(*state.secrets, *settings);
  // The outer test is for a session that could not be read, the inner one for nobody signed in;
  // both leave the token empty.
  if (session && *session) {
    access.access_token.emplace(std::move((*session)->access_token));
  }
  return access;
}

net::HttpRequest voice_service_request(const VoiceServiceAccess& access, std::string_view path) {
  net::HttpRequest request;
  request.url = access.base + std::string(path);
  if (access.access_token) {
    request.secret_headers.push_back(
        {"Authorization", "Bearer " + std::string(access.access_token->view())});
  }
  return request;
}

// A known code wins over the service's own message, which wins over the general text. With status
// 502 and both texts empty the result is "Sprachausgabe fehlgeschlagen (HTTP 502)."
std::string tts_error_message(std::uint16_t status, std::string_view code,
                              std::string_view message) {
  if (code == "BUDGET_EXCEEDED" || code == "API_MONTHLY_BUDGET_REACHED") {
    return "Das API-Budget für diesen Zeitraum ist aufgebraucht.";
  }
  if (code == "VOICE_NOT_CONFIGURED") {
    return "Sprachausgabe ist auf dem Server nicht eingerichtet.";
  }
  if (code == "VOICE_RENDERED_LOCALLY") {
    return "Diese Stimme wird auf dem Gerät erzeugt und nicht angefragt.";
  }
  if (!message.empty()) {
    return std::string(message);
  }
  return "Sprachausgabe fehlgeschlagen (HTTP " + std::to_string(status) + ").";
}

std::expected<platform::SpeechAudio, VoiceError> synthesize_with_voice_service(
    const VoiceServiceAccess& access, std::string_view text, std::string_view voice_id) {
  if (base::trim_white_space(text).empty()) {
    return std::unexpected(VoiceError{VoiceError::Kind::no_text});
  }
  if (!voice_service_configured(access.base)) {
    return std::unexpected(VoiceError{VoiceError::Kind::service_missing});
  }
  auto request = voice_service_request(access, kSpeechPath);
  request.method = "POST";
  request.headers.push_back({"Content-Type", "application/json"});
  // Writing the JSON throws when the text is not valid UTF-8; it is caught here so the caller gets
  // a VoiceError.
  try {
    request.body = Json{{"format", "wav"}, {"text", text}, {"voice", voice_id}}.dump();
  } catch (const Json::exception& e) {
    return std::unexpected(VoiceError{VoiceError::Kind::synthesis,
                                      "Sprachausgabe fehlgeschlagen: " + std::string(e.what())});
  }
  request.body_limit = net::kSpeechAudioLimit;
  auto answer = access.client.send(request);
  // The two specific causes come before the general failure below, which would otherwise take them
  // with the client's own message.
  if (!answer && answer.error().cause == net::HttpCause::insecure_address) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::service_unreachable,
                   "Die Adresse des Sprachdienstes ist nicht über HTTPS erreichbar."});
  }
  // Counted as refused, not unreachable, because the service did answer.
  if (!answer && answer.error().kind == net::HttpErrorKind::too_large) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::service_refused, std::string(net::kAnswerTooLargeText)});
  }
  if (!answer) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::service_unreachable, answer.error().message});
  }
  if (answer->status < 200 || answer->status > 299) {
    // An error body that is no JSON object, such as a proxy's HTML page, yields an empty code and
    // message, so the text falls back to the status.
    const auto body = base::parse_json(answer->body);
    const bool readable = body && body->is_object();
    return std::unexpected(
        VoiceError{VoiceError::Kind::service_refused,
                   tts_error_message(static_cast<std::uint16_t>(answer->status),
                                     readable ? member_text(*body, "error") : "",
                                     readable ? member_text(*body, "message") : "")});
  }
  return decode_wav(answer->body);
}

}  // namespace mirevast::voice
