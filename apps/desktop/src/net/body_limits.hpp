#pragma once
// How many bytes of an answer each kind of caller takes, side by side in one table. A peer that
// announces or sends more is cut off as the bytes arrive, so no answer can fill the memory;
// a stream holds at most one line or event at a time and builds an answer of bounded size.

#include <cstdint>
#include <string_view>

namespace mirevast::net {

// What the user reads when an answer was refused for its size, whichever service sent it.
inline constexpr std::string_view kAnswerTooLargeText = "Die Antwort des Dienstes ist zu groß.";

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// The hosted backend: tables, functions, sign-in, and its other services' JSON answers.
inline constexpr std::uint64_t kHostedAnswerLimit = 16 * kMiB;
// Every other outside service that answers with one JSON document.
inline constexpr std::uint64_t kServiceAnswerLimit = 16 * kMiB;
// The model list of a local or hosted model server.
inline constexpr std::uint64_t kModelListLimit = 4 * kMiB;
// A model provider's refusal or key check, read only for its message.
inline constexpr std::uint64_t kProviderRefusalLimit = 1 * kMiB;
// The update feed's description of the newest version.
inline constexpr std::uint64_t kUpdateFeedLimit = 1 * kMiB;
// The signed update package itself, held whole until its signature is checked.
inline constexpr std::uint64_t kUpdatePackageLimit = 512 * kMiB;
// Spoken audio from the voice service.
inline constexpr std::uint64_t kSpeechAudioLimit = 64 * kMiB;
// A streamed model answer: its whole body, one line or event of it, and the text it builds.
inline constexpr std::uint64_t kAnswerStreamLimit = 256 * kMiB;
inline constexpr std::uint64_t kStreamLineLimit = 1 * kMiB;
inline constexpr std::uint64_t kStreamedAnswerLimit = 1 * kMiB;

}  // namespace mirevast::net
