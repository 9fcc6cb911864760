/*
 * Turns libpulse's asynchronous queries into blocking calls that list devices, find the defaults,
 * report a device's format and open streams. A query is sent under the loop's lock, and the caller
 * then sleeps in PulseConnection::finish. Meanwhile the loop's thread runs the callbacks, which
 * copy the answer into a struct on the caller's stack and signal. That thread has to stay free to
 * deliver the answer, so none of these calls may be made from a stream's callback.
 */
#include "platform/linux/pulse_audio_host.hpp"

#include "base/try.hpp"
#include "platform/linux/pulse_input_stream.hpp"
#include "platform/linux/pulse_output_stream.hpp"

namespace mirevast::platform {

namespace {

// What one listing or lookup collects on the loop's thread.
struct Collected {
  explicit Collected(pa_threaded_mainloop* main_loop) : loop(main_loop) {}
  pa_threaded_mainloop* loop;
  std::vector<AudioDevice> devices;
  // Overwritten by each accepted entry, so it means something just for a lookup by name, which is
  // how device_format uses it.
  std::optional<StreamFormat> format;
  bool failed = false;
};

// The server's default input and output, by server name.
struct ServerDefaults {
  explicit ServerDefaults(pa_threaded_mainloop* main_loop) : loop(main_loop) {}
  pa_threaded_mainloop* loop;
  std::optional<std::string> source;
  std::optional<std::string> sink;
};

// libpulse passes eol 0 with an entry, a positive value after the last one and a negative value on
// failure. Two devices give the calls 0, 0, 1, and the third one wakes the waiting thread.
void finish_reply(Collected& collected, int eol) {
  if (eol < 0) {
    collected.failed = true;
  }
  if (eol != 0) {
    pa_threaded_mainloop_signal(collected.loop, 0);
  }
}

void on_source(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto& collected = *static_cast<Collected*>(data);
  // A source whose monitor_of_sink is a valid index records what that sink plays, not a
  // microphone. Skipping it here covers lookups by name as well, so a monitor yields neither a
  // device nor a format.
  if (eol == 0 && info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX &&
      info->description != nullptr) {
    // The server name becomes the id that later lookups and streams connect with, the description
    // the name shown. Both are copied, since info is valid just during this callback.
    collected.devices.push_back({info->name, info->description});
    collected.format = StreamFormat{info->sample_spec.rate, info->sample_spec.channels};
  }
  finish_reply(collected, eol);
}

void on_sink(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto& collected = *static_cast<Collected*>(data);
  if (eol == 0 && info != nullptr && info->description != nullptr) {
    collected.devices.push_back({info->name, info->description});
    collected.format = StreamFormat{info->sample_spec.rate, info->sample_spec.channels};
  }
  finish_reply(collected, eol);
}

void on_server(pa_context*, const pa_server_info* info, void* data) {
  auto& defaults = *static_cast<ServerDefaults*>(data);
  // A name the server leaves null stays empty, which default_device answers as "no device" rather
  // than as an error.
  if (info != nullptr && info->default_source_name != nullptr) {
    defaults.source = info->default_source_name;
  }
  if (info != nullptr && info->default_sink_name != nullptr) {
    defaults.sink = info->default_sink_name;
  }
  pa_threaded_mainloop_signal(defaults.loop, 0);
}

VoiceError listing_failure(const PulseConnection& connection) {
  return connection.failure("Der Audiodienst hat seine Geräte nicht genannt.");
}

enum class Side { input, output };

// Every device of one side; with `only`, the one of that server name (none is no error).
std::expected<std::vector<AudioDevice>, VoiceError> list(const PulseConnection& connection,
                                                         Side side,
                                                         const std::string* only = nullptr) {
  // Taken before the query goes out: the loop's thread can touch `collected` just while finish
  // waits and has released the lock, so the signal cannot come before the wait.
  const PulseConnection::Lock lock(connection);
  Collected collected{connection.loop()};
  pa_context* context = connection.context();
  pa_operation* operation = nullptr;
  if (side == Side::input) {
    operation = only == nullptr ? pa_context_get_source_info_list(context, on_source, &collected)
                                : pa_context_get_source_info_by_name(context, only->c_str(),
                                                                     on_source, &collected);
  } else {
    operation = only == nullptr
                    ? pa_context_get_sink_info_list(context, on_sink, &collected)
                    : pa_context_get_sink_info_by_name(context, only->c_str(), on_sink, &collected);
  }
  const bool done = connection.finish(operation);
  // A lookup by name that finds nothing fails with "no such entity": an answer, not an error.
  if (!done || (collected.failed && only == nullptr)) {
    return std::unexpected(listing_failure(connection));
  }
  return std::move(collected.devices);
}

std::expected<std::optional<AudioDevice>, VoiceError> default_device(
    const PulseConnection& connection, Side side) {
  std::optional<std::string> name;
  {
    // The braces end this lock before list takes it again. Held twice, it might not be released by
    // the wait inside list, and the answer could not arrive.
    const PulseConnection::Lock lock(connection);
    ServerDefaults defaults{connection.loop()};
    if (!connection.finish(
            pa_context_get_server_info(connection.context(), on_server, &defaults))) {
      return std::unexpected(listing_failure(connection));
    }
    name = side == Side::input ? defaults.source : defaults.sink;
  }
  if (!name) {
    return std::nullopt;
  }
  // The server reports its defaults by name alone, so a second query fetches the description and
  // applies the monitor filter.
  MIREVAST_TRY(const std::vector<AudioDevice> found, list(connection, side, &*name));
  if (found.empty()) {
    return std::nullopt;  // a monitor, or a device that went away meanwhile
  }
  return found.front();
}

std::expected<StreamFormat, VoiceError> device_format(const PulseConnection& connection, Side side,
                                                      const AudioDevice& device) {
  const PulseConnection::Lock lock(connection);
  Collected collected{connection.loop()};
  pa_context* context = connection.context();
  const bool done = connection.finish(
      side == Side::input
          ? pa_context_get_source_info_by_name(context, device.id.c_str(), on_source, &collected)
          : pa_context_get_sink_info_by_name(context, device.id.c_str(), on_sink, &collected));
  // Unlike in list, a name that finds nothing is an error here: without an accepted entry the
  // format stays empty. A monitor source ends the same way.
  if (!done || !collected.format) {
    return std::unexpected(
        connection.failure("Das Audiogerät „" + device.name + "“ hat sein Format nicht genannt."));
  }
  return *collected.format;
}

// What `ask` answers on the connection, or why there is none.
template <typename Ask>
auto on_connection(std::expected<std::shared_ptr<PulseConnection>, VoiceError> connected, Ask ask)
    -> decltype(ask(**connected)) {
  // This reference keeps the connection alive while `ask` runs, even if another thread makes the
  // host replace its own.
  MIREVAST_TRY(const std::shared_ptr<PulseConnection> pulse, std::move(connected));
  return ask(*pulse);
}

// A stream of that kind on the connection.
template <typename Stream, typename Callbacks>
std::expected<std::unique_ptr<AudioStream>, VoiceError> open_stream(
    std::expected<std::shared_ptr<PulseConnection>, VoiceError> connected,
    const AudioDevice& device, StreamFormat format, Callbacks callbacks) {
  // The stream receives the reference itself, so its connection lasts as long as the stream does,
  // also after the host has moved on to a new one.
  MIREVAST_TRY(std::shared_ptr<PulseConnection> pulse, std::move(connected));
  MIREVAST_TRY(auto stream, Stream::open(std::move(pulse), device, format, std::move(callbacks)));
  return std::unique_ptr<AudioStream>(std::move(stream));
}

}  // namespace

// Connects to nothing yet; the first call that needs the server opens the connection and reports a
// failure.
PulseAudioHost::PulseAudioHost(std::string client_name, std::optional<std::string> server)
    : client_name_(std::move(client_name)), server_(std::move(server)) {}

std::expected<std::shared_ptr<PulseConnection>, VoiceError> PulseAudioHost::connection() {
  // Held while connecting too, so calls from several threads at once share one new connection
  // instead of opening one each.
  const std::lock_guard guard(mutex_);
  if (connection_ && connection_->alive()) {
    return connection_;
  }
  // Gives up the host's share of the dead connection before the new attempt. Should that fail, the
  // member stays null and the next call tries again.
  connection_.reset();
  MIREVAST_TRY(connection_, PulseConnection::open(client_name_, server_));
  return connection_;
}

std::expected<std::vector<AudioDevice>, VoiceError> PulseAudioHost::input_devices() {
  return on_connection(connection(),
                       [](const PulseConnection& pulse) { return list(pulse, Side::input); });
}

std::expected<std::vector<AudioDevice>, VoiceError> PulseAudioHost::output_devices() {
  return on_connection(connection(),
                       [](const PulseConnection& pulse) { return list(pulse, Side::output); });
}

std::expected<std::optional<AudioDevice>, VoiceError> PulseAudioHost::default_input_device() {
  return on_connection(connection(), [](const PulseConnection& pulse) {
    return default_device(pulse, Side::input);
  });
}

std::expected<std::optional<AudioDevice>, VoiceError> PulseAudioHost::default_output_device() {
  return on_connection(connection(), [](const PulseConnection& pulse) {
    return default_device(pulse, Side::output);
  });
}

// Answers for the device passed in, whether or not it is the server's default, by looking up its
// id anew.
std::expected<StreamFormat, VoiceError> PulseAudioHost::default_input_format(
    const AudioDevice& device) {
  return on_connection(connection(), [&device](const PulseConnection& pulse) {
    return device_format(pulse, Side::input, device);
  });
}

std::expected<StreamFormat, VoiceError> PulseAudioHost::default_output_format(
    const AudioDevice& device) {
  return on_connection(connection(), [&device](const PulseConnection& pulse) {
    return device_format(pulse, Side::output, device);
  });
}

// The format is handed on as given; default_input_format tells which one the device itself runs
// at.
std::expected<std::unique_ptr<AudioStream>, VoiceError> PulseAudioHost::open_input(
    const AudioDevice& device, StreamFormat format, InputCallbacks callbacks) {
  return open_stream<PulseInputStream>(connection(), device, format, std::move(callbacks));
}

std::expected<std::unique_ptr<AudioStream>, VoiceError> PulseAudioHost::open_output(
    const AudioDevice& device, StreamFormat format, OutputCallbacks callbacks) {
  return open_stream<PulseOutputStream>(connection(), device, format, std::move(callbacks));
}

}  // namespace mirevast::platform
