/*
 * Holds one constant table per platform and hands out a reference to the matching one, so shared
 * code can read its keys, texts and scopes without branching on the platform. The tables live as
 * long as the program, so the reference and the views in it can be kept.
 */
#include "domains/social/social_platform.hpp"

namespace mirevast::social {

namespace {

// The values are matched to PlatformTexts by position. Nearly all are string views, so two swapped
// entries would still compile and show up only as a wrong text or key.
constexpr PlatformTexts kInstagram{
    "instagram",
    "instagram_app_id",
    "instagram_client_secret",
    "Instagram-Zugangsdaten fehlen. Trage zuerst die App-ID (aus deiner eigenen Meta-App) in den "
    "Einstellungen ein.",
    "Kein Instagram App-Secret hinterlegt. Trage es zuerst in den Einstellungen ein.",
    "Zeitüberschreitung — die Instagram-Anmeldung wurde nicht abgeschlossen.",
    "Meta hat die Verbindung abgelehnt: ",
    "Keine Autorisierung von Meta erhalten.",
    "Kein Instagram-Konto verbunden.",
    "instagram_connected",
    "instagram_disconnected",
    "pages_show_list,instagram_basic,instagram_manage_insights,business_management",
    settings::ConnectionPlatform::instagram};

constexpr PlatformTexts kTikTok{
    "tiktok",
    "tiktok_client_key",
    "tiktok_client_secret",
    "TikTok-Zugangsdaten fehlen. Trage zuerst den Client-Key (aus deiner eigenen "
    "TikTok-Entwickler-App) in den Einstellungen ein.",
    "Kein TikTok Client-Secret hinterlegt. Trage es zuerst in den Einstellungen ein.",
    "Zeitüberschreitung — die TikTok-Anmeldung wurde nicht abgeschlossen.",
    "TikTok hat die Verbindung abgelehnt: ",
    "Keine Autorisierung von TikTok erhalten.",
    "Kein TikTok-Konto verbunden.",
    "tiktok_connected",
    "tiktok_disconnected",
    "user.info.basic",
    settings::ConnectionPlatform::tiktok};

}  // namespace

// Everything other than instagram gets the TikTok table. A third enumerator would compile and
// silently use TikTok's keys and texts until this choice is extended.
const PlatformTexts& platform_texts(SocialPlatform platform) {
  return platform == SocialPlatform::instagram ? kInstagram : kTikTok;
}

}  // namespace mirevast::social
