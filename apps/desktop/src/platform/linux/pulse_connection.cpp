/*
 * Opens, watches and tears down the link to the sound server, and turns libpulse's callbacks into
 * waits. Threads sleep on the loop under its lock, and a callback on the loop's thread signals
 * them. A signal does not say what happened, so both waits here check the state again after
 * waking.
 */
#include "platform/linux/pulse_connection.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kUnavailable = "Der Audiodienst ist nicht verfügbar.";

// Stays registered after open has returned: it also wakes a thread in finish when the context
// fails and no reply will come.
void on_context_state(pa_context*, void* loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

std::expected<std::shared_ptr<PulseConnection>, VoiceError> PulseConnection::open(
    std::string_view client_name, const std::optional<std::string>& server) {
  std::shared_ptr<PulseConnection> connection(new PulseConnection());
  connection->loop_ = pa_threaded_mainloop_new();
  if (connection->loop_ == nullptr) {
    return std::unexpected(audio_device_failure(std::string(kUnavailable)));
  }
  const std::string name(client_name);
  connection->context_ =
      pa_context_new(pa_threaded_mainloop_get_api(connection->loop_), name.c_str());
  if (connection->context_ == nullptr) {
    return std::unexpected(audio_device_failure(std::string(kUnavailable)));
  }
  pa_context_set_state_callback(connection->context_, on_context_state, connection->loop_);
  const char* address = server ? server->c_str() : nullptr;
  if (pa_context_connect(connection->context_, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(connection->loop_) < 0) {
    return std::unexpected(connection->unanswered());
  }
  // Declared after `connection`, so it is released first on an early return; the destructor must
  // stop the loop without holding the lock. If the context became ready before this point, the
  // first pass of the loop sees it without waiting.
  const Lock lock(*connection);
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(connection->context_);
    if (state == PA_CONTEXT_READY) {
      return connection;
    }
    if (!PA_CONTEXT_IS_GOOD(state)) {
      return std::unexpected(connection->unanswered());
    }
    pa_threaded_mainloop_wait(connection->loop_);
  }
}

// Also cleans up after an open that stopped halfway, hence the null checks. Stopping waits for the
// loop's thread to end, so the last reference must not be dropped inside a callback.
PulseConnection::~PulseConnection() {
  if (loop_ != nullptr) {
    pa_threaded_mainloop_stop(loop_);  // the loop's thread is gone after this
  }
  if (context_ != nullptr) {
    // Disconnecting changes the state once more; without this the callback would still run. The
    // loop is freed last because the context was built on its API.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_ != nullptr) {
    pa_threaded_mainloop_free(loop_);
  }
}

bool PulseConnection::alive() const {
  const Lock lock(*this);
  return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

VoiceError PulseConnection::failure(std::string german) const {
  return {VoiceError::Kind::audio_device, std::move(german),
          pa_strerror(pa_context_errno(context_))};
}

VoiceError PulseConnection::unanswered() const {
  return {VoiceError::Kind::no_audio_service, {}, pa_strerror(pa_context_errno(context_))};
}

bool PulseConnection::finish(pa_operation* operation) const {
  // libpulse returns null when the request could not even be sent; there is nothing to wait for or
  // release.
  if (operation == nullptr) {
    return false;
  }
  while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
         PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
    pa_threaded_mainloop_wait(loop_);
  }
  // Read before the reference is given up. A cancelled operation, or one still running when the
  // context failed, counts as not done.
  const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
  pa_operation_unref(operation);
  return done;
}

}  // namespace mirevast::platform
