/*
 * Connects two handlers to the web view's signals, one for navigation and one for permission
 * requests. Both judge an address with is_app_origin and keep no state. Returning TRUE tells
 * WebKit that the decision has been made, FALSE leaves it to the default handling.
 */
#include "shell/desktop/web_policies.hpp"

#include "logging/logging.hpp"
#include "shell/desktop/app_origin.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::web_policies";

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  // Must come first: a response decision is of another class, and the cast below fits only
  // navigations and new windows.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request for a new window is refused even for the application's own address, as only the
  // plain navigation type passes.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri != nullptr &&
      is_app_origin(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  logging::warn(kTarget, "refused navigation away from the application",
                {{"uri", uri == nullptr ? "" : uri}});
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A request can cover several devices: one for microphone and camera answers true for both audio
// and video, and so is not granted here.
bool is_microphone_only(WebKitPermissionRequest* request) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    return false;
  }
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  return webkit_user_media_permission_is_for_audio_device(media) &&
         !webkit_user_media_permission_is_for_video_device(media) &&
         !webkit_user_media_permission_is_for_display_device(media);
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  // The address is that of the page the view shows; without one nothing is granted.
  const char* uri = webkit_web_view_get_uri(view);
  if (!is_microphone_only(request) || uri == nullptr || !is_app_origin(uri)) {
    return FALSE;  // the browser view's default handling
  }
  webkit_permission_request_allow(request);
  return TRUE;
}

}  // namespace

void install_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
}

void install_microphone_permission_handler(WebKitWebView* view) {
  // WebKitGTK offers pages media capture only with this setting, so without it no microphone
  // request would arrive.
  webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(view), TRUE);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace mirevast::shell
