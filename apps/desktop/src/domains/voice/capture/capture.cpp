#include "domains/voice/capture/capture.hpp"

#include <future>
#include <utility>

#include "base/try.hpp"
#include "domains/voice/capture/chunk_processor.hpp"

namespace mirevast::voice {

namespace {

using Report = std::expected<void, VoiceError>;

std::expected<platform::AudioDevice, VoiceError> choose_device(
    platform::AudioHost& host, const std::optional<std::string>& name) {
  if (!name) {
    auto found = host.default_input_device();
    if (!found) {
      return std::unexpected(audio_device_error(found.error()));
    }
    if (!*found) {
      return std::unexpected(VoiceError{VoiceError::Kind::no_microphone});
    }
    return **found;
  }
  auto devices = host.input_devices();
  if (!devices) {
    return std::unexpected(audio_device_error(devices.error()));
  }
  for (const platform::AudioDevice& device : *devices) {
    if (device.name == *name) {
      return device;
    }
  }
  return std::unexpected(VoiceError{VoiceError::Kind::no_microphone, *name});
}

std::expected<std::unique_ptr<platform::AudioStream>, platform::VoiceError> open_device(
    platform::AudioHost& host, const platform::AudioDevice& device, float sensitivity,
    const CaptureEvents& events, const std::shared_ptr<SampleBuffer>& buffer) {
  MIREVAST_TRY(const platform::StreamFormat format, host.default_input_format(device));
  auto processor = std::make_shared<ChunkProcessor>(format, sensitivity, buffer, events);
  platform::InputCallbacks callbacks{
      [processor](std::span<const float> chunk) { processor->process(chunk); },
      [errors = events](std::string_view text) {
        errors.send(capture_events::Error{std::string(text)});
      }};
  MIREVAST_TRY(auto stream, host.open_input(device, format, std::move(callbacks)));
  MIREVAST_TRY(stream->start());
  return stream;
}

std::expected<std::unique_ptr<platform::AudioStream>, VoiceError> open_stream(
    platform::AudioHost& host, const std::optional<std::string>& name, float sensitivity,
    const CaptureEvents& events, const std::shared_ptr<SampleBuffer>& buffer) {
  MIREVAST_TRY(const platform::AudioDevice device, choose_device(host, name));
  return base::map_error(open_device(host, device, sensitivity, events, buffer),
                         audio_device_error);
}

// The capture thread: opens, reports, then holds the stream until a stop arrives or the handle
// is gone. The stream (and with it every callback's event sender) goes before the thread ends.
void run_capture(std::shared_ptr<platform::AudioHost> host, std::optional<std::string> name,
                 float sensitivity, CaptureEvents events, std::shared_ptr<SampleBuffer> buffer,
                 std::promise<Report> report, QueueReceiver<bool> stop) {
  try {
    auto stream = open_stream(*host, name, sensitivity, events, buffer);
    if (!stream) {
      report.set_value(std::unexpected(stream.error()));
      return;
    }
    report.set_value({});
    stop.receive();
  } catch (...) {
    // Unreported, the starter sees the thread's loss; reported, the stream is released anyway.
  }
}

}  // namespace

CaptureHandle::CaptureHandle(std::shared_ptr<SampleBuffer> buffer, QueueSender<bool> stop,
                             std::thread thread)
    : buffer_(std::move(buffer)), stop_(std::move(stop)), thread_(std::move(thread)) {}

CaptureHandle::CaptureHandle(CaptureHandle&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      stop_(std::exchange(other.stop_, std::nullopt)),
      thread_(std::move(other.thread_)) {}

CaptureHandle::~CaptureHandle() {
  stop();
}

void CaptureHandle::stop() {
  if (stop_) {
    stop_->send(true);
    stop_.reset();
  }
  if (thread_.joinable()) {
    thread_.join();
  }
}

std::expected<CaptureHandle, VoiceError> start_capture(
    std::shared_ptr<platform::AudioHost> host, const std::optional<std::string>& device_name,
    float sensitivity, CaptureEvents events) {
  if (!host) {
    return std::unexpected(VoiceError{VoiceError::Kind::no_microphone});
  }
  auto buffer = std::make_shared<SampleBuffer>();
  auto [stop_sender, stop_receiver] = make_message_queue<bool>();
  std::promise<Report> report;
  std::future<Report> reported = report.get_future();
  std::thread thread(run_capture, std::move(host), device_name, sensitivity, std::move(events),
                     buffer, std::move(report), std::move(stop_receiver));
  Report outcome = [&reported]() -> Report {
    try {
      return reported.get();
    } catch (const std::future_error&) {
      return std::unexpected(VoiceError{VoiceError::Kind::capture_lost});
    }
  }();
  if (!outcome) {
    thread.join();  // it ends right after its report
    return std::unexpected(std::move(outcome).error());
  }
  return CaptureHandle(std::move(buffer), std::move(stop_sender), std::move(thread));
}

}  // namespace mirevast::voice
