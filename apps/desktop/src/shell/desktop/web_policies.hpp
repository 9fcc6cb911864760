#pragma once
// What the page of window "main" may do beyond its own documents: it never navigates to
// another origin, and only the application's own page gets the microphone without asking.

#include <webkit2/webkit2.h>

namespace mirevast::shell {

void install_navigation_policy(WebKitWebView* view);
void install_microphone_permission_handler(WebKitWebView* view);

}  // namespace mirevast::shell
