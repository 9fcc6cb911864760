#pragma once
// The user's German text for a failure of the credential store: a keyring that cannot be reached
// and one that is locked say so and what to do, so that neither reads as a missing key or as an
// unexpected error; the rest share one text. Every road that tells the user about the store
// words it here, the database key's at the start as well as the commands'.

#include <optional>
#include <string_view>

#include "base/json.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::platform {

// The credential store by the name the user knows on this platform.
#if defined(_WIN32)
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Windows Credential Manager fehlgeschlagen.";
#else
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Schlüsselbund (Secret Service) fehlgeschlagen.";
#endif
inline constexpr std::string_view kCredentialUnreachableText =
    "Der Schlüsselbund (Secret Service) ist nicht erreichbar. Prüfe, ob er in deiner Sitzung "
    "läuft (etwa gnome-keyring), und versuche es dann erneut.";
inline constexpr std::string_view kCredentialLockedText =
    "Der Schlüsselbund (Secret Service) ist gesperrt oder verweigert den Zugriff. Entsperre ihn "
    "(etwa in „Passwörter und Verschlüsselung“ oder durch eine neue Anmeldung an der Sitzung) und "
    "versuche es dann erneut.";
// While the program waits for the unlock it asked for (at most two minutes,
// LibsecretSecretStore::kLongestUnlockWait).
inline constexpr std::string_view kCredentialWaitingText =
    "Der Schlüsselbund (Secret Service) ist gesperrt: Mirevast hat ihn gebeten, sich zu "
    "entsperren, und wartet bis zu 2 Minuten darauf. Entsperre ihn im Dialog, den dein "
    "Schlüsselbund dazu zeigt; danach geht es weiter.";
// After the user declined the unlock: nothing asks again until they do.
inline constexpr std::string_view kCredentialDeclinedText =
    "Der Schlüsselbund (Secret Service) bleibt gesperrt: Das Entsperren wurde abgebrochen. "
    "Mirevast fragt erst wieder danach, wenn du etwas tust, das einen Schlüssel braucht.";
// A name or secret beyond the store's limits; the store was reachable, so the access text would
// mislead.
inline constexpr std::string_view kCredentialTooLongText =
    "Zu lang für den Schlüsselbund: ein Geheimnis darf höchstens 1280 Zeichen haben, sein Name "
    "höchstens 513.";

std::string_view credential_error_text(CredentialStoreError::Kind kind);

// What the keyring's state means for the user; none while it answers.
std::optional<std::string_view> keyring_state_text(KeyringState state);

// The state as every page and a call read it: {"state": its name, "message": its text or null}.
Json keyring_state_json(KeyringState state);

}  // namespace mirevast::platform
