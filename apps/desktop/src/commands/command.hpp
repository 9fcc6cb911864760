#pragma once
// What a command handler sees and answers. A call carries its name, the camelCase arguments
// object, the application state once start-up has built it, and the shell's channel factory.

#include <atomic>
#include <concepts>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json.hpp"
#include "commands/command_error.hpp"
#include "commands/staged_upload.hpp"
#include "runtime/channel.hpp"

namespace mirevast::runtime {
struct AppState;
}
namespace mirevast::db {
struct DbError;
struct DbEncryptionError;
}  // namespace mirevast::db
namespace mirevast::platform {
struct CredentialStoreError;
}
namespace mirevast::cloud {
struct CloudError;
struct CloudAuthError;
struct SessionError;
}  // namespace mirevast::cloud

namespace mirevast::commands {

// Builds the channel for the value the front end sent under the key "channel";
// nullptr when the value does not name a channel of this shell.
using ChannelFactory = std::function<std::shared_ptr<runtime::Channel>(const Json& channel_value)>;

// The engines' failures (commands/to_failure.hpp); each domain's sits beside its error type.
CommandError to_failure(const db::DbError& error);
CommandError to_failure(const db::DbEncryptionError& error);
CommandError to_failure(const platform::CredentialStoreError& error);
CommandError to_failure(const cloud::CloudError& error);
CommandError to_failure(const cloud::CloudAuthError& error);
CommandError to_failure(const cloud::SessionError& error);

// Whether an error type has a to_failure that picks the user's text for it.
template <typename E>
concept HasFailureText = requires(const E& error) {
  { to_failure(error) } -> std::convertible_to<CommandError>;
};

// The failure value the front end's promise is rejected with: the object form of a
// CommandError, or a plain text (argument refusals, unknown command). Any error with a
// to_failure converts, so MIREVAST_TRY passes a domain's error straight to the edge.
struct Failure {
  Json value;

  Failure(const CommandError& error) : value(command_error_json(error)) {}  // NOLINT
  template <HasFailureText E>
  Failure(const E& error) : Failure(to_failure(error)) {}  // NOLINT
  static Failure text(std::string text) { return Failure(Json(std::move(text))); }

 private:
  explicit Failure(Json v) : value(std::move(v)) {}
};

using Outcome = std::expected<Json, Failure>;

// A plain-text refusal (a built-in's argument check, a service that is not there).
inline Outcome refusal(std::string text) {
  return std::unexpected(Failure::text(std::move(text)));
}

// The largest byte array an argument may hold (an uploaded file).
inline constexpr std::size_t kMaxByteArgument = 64 * 1024 * 1024;

// A top-level "bytes" argument that the shell wrote into a staged file as the caller's text or
// message brought its numbers, never held whole nor read as a tree of numbers; its place in
// `args` holds 0.
struct ByteArgument {
  // not_staged: the file could not be written (a full disk), and is gone.
  enum class State { read, not_bytes, too_large, not_staged };
  State state = State::read;
  // When read: the finished file. Shared, for a call is copied onto the task that runs it.
  std::shared_ptr<StagedUpload> file;
  std::error_code error;  // when not staged
};

// A command's arguments as their readers see them: the arguments object, and the command's name
// for the refusal texts. A domain's argument reader takes these, never the whole call.
struct Arguments {
  std::string_view command;
  const Json& values;
};

struct Call {
  std::string_view name;
  Json args;  // always an object (an absent body is {})
  runtime::AppState* state = nullptr;
  ChannelFactory channels;
  std::optional<ByteArgument> byte_argument = std::nullopt;
  // Set once nobody waits for the answer any more (the page was replaced, the connection
  // closed), so a long job may stop early; null where the shell cannot tell.
  std::shared_ptr<const std::atomic<bool>> caller_gone = nullptr;

  operator Arguments() const { return {name, args}; }  // NOLINT: every reader reads a call
};

using Responder = std::function<void(Outcome)>;
using Handler = std::function<Outcome(Call&)>;

}  // namespace mirevast::commands
