#include "platform/linux/engines_on_first_use.hpp"

#include <functional>
#include <mutex>

#include "logging/logging.hpp"
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/engine_module.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kTarget = "platform";

// One engine, made by its module's entry at the first call. A module that does not open is
// logged once; every call then gets the same failure.
template <class Engine>
class EngineOnFirstUse {
 public:
  using Make = std::function<std::shared_ptr<Engine>(void* entry)>;

  EngineOnFirstUse(const std::filesystem::path& folder, const char* file, const char* entry,
                   Make make)
      : module_(folder / file, entry), make_(std::move(make)) {}

  Engine* get() {
    std::call_once(made_, [this] {
      auto entry = module_.entry();
      if (!entry) {
        logging::error(kTarget, "engine module not loaded: " + entry.error());
        return;
      }
      engine_ = make_(*entry);
    });
    return engine_.get();
  }

 private:
  EngineModule module_;
  Make make_;
  std::once_flag made_;
  std::shared_ptr<Engine> engine_;
};

template <class Entry>
Entry entry_as(void* address) {
  return reinterpret_cast<Entry>(address);
}

class TextRecogniserOnFirstUse final : public TextRecogniser {
 public:
  explicit TextRecogniserOnFirstUse(const std::filesystem::path& folder)
      : engine_(folder, kTextRecognitionModule, "mirevast_text_recogniser", [](void* entry) {
          return entry_as<decltype(&mirevast_text_recogniser)>(entry)();
        }) {}

  EngineOutcome engine_for_language(std::string_view tag) override {
    TextRecogniser* engine = engine_.get();
    if (engine == nullptr)
      return std::unexpected(kMissing);
    return engine->engine_for_language(tag);
  }
  EngineOutcome engine_for_profile_languages() override {
    TextRecogniser* engine = engine_.get();
    if (engine == nullptr)
      return std::unexpected(kMissing);
    return engine->engine_for_profile_languages();
  }
  std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> decode(
      std::span<const std::uint8_t> bytes, std::uint32_t max_side) override {
    TextRecogniser* engine = engine_.get();
    if (engine == nullptr)
      return std::unexpected(RecognitionCode::engine_failed);
    return engine->decode(bytes, max_side);
  }
  // A picture exists only when the engine decoded it.
  std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> crop(
      const RecognitionPicture& picture, PixelBounds bounds) override {
    return engine_.get()->crop(picture, bounds);
  }

 private:
  static constexpr auto kMissing = static_cast<std::int32_t>(RecognitionCode::engine_failed);
  EngineOnFirstUse<TextRecogniser> engine_;
};

VoiceError sound_missing() {
  return audio_device_failure("Die Tonausgabe und -aufnahme dieses Programms fehlt.");
}

class SoundOnFirstUse final : public AudioHost {
 public:
  SoundOnFirstUse(const std::filesystem::path& folder, std::string client_name)
      : engine_(folder, kSoundModule, "mirevast_sound",
                [name = std::move(client_name)](void* entry) {
                  return entry_as<decltype(&mirevast_sound)>(entry)(name);
                }) {}

  std::expected<std::vector<AudioDevice>, VoiceError> input_devices() override {
    return on_engine([](AudioHost& host) { return host.input_devices(); });
  }
  std::expected<std::vector<AudioDevice>, VoiceError> output_devices() override {
    return on_engine([](AudioHost& host) { return host.output_devices(); });
  }
  std::expected<std::optional<AudioDevice>, VoiceError> default_input_device() override {
    return on_engine([](AudioHost& host) { return host.default_input_device(); });
  }
  std::expected<std::optional<AudioDevice>, VoiceError> default_output_device() override {
    return on_engine([](AudioHost& host) { return host.default_output_device(); });
  }
  std::expected<StreamFormat, VoiceError> default_input_format(const AudioDevice& device) override {
    return on_engine([&](AudioHost& host) { return host.default_input_format(device); });
  }
  std::expected<std::unique_ptr<AudioStream>, VoiceError> open_input(
      const AudioDevice& device, StreamFormat format, InputCallbacks callbacks) override {
    return on_engine(
        [&](AudioHost& host) { return host.open_input(device, format, std::move(callbacks)); });
  }
  std::expected<StreamFormat, VoiceError> default_output_format(
      const AudioDevice& device) override {
    return on_engine([&](AudioHost& host) { return host.default_output_format(device); });
  }
  std::expected<std::unique_ptr<AudioStream>, VoiceError> open_output(
      const AudioDevice& device, StreamFormat format, OutputCallbacks callbacks) override {
    return on_engine(
        [&](AudioHost& host) { return host.open_output(device, format, std::move(callbacks)); });
  }

 private:
  template <class Call>
  auto on_engine(Call call) -> decltype(call(std::declval<AudioHost&>())) {
    AudioHost* host = engine_.get();
    if (host == nullptr)
      return std::unexpected(sound_missing());
    return call(*host);
  }

  EngineOnFirstUse<AudioHost> engine_;
};

class SystemVoicesOnFirstUse final : public SystemVoices {
 public:
  explicit SystemVoicesOnFirstUse(const std::filesystem::path& folder)
      : engine_(folder, kSystemVoicesModule, "mirevast_system_voices",
                [](void* entry) { return entry_as<decltype(&mirevast_system_voices)>(entry)(); }) {}

  std::expected<std::string, VoiceError> find_german_male_voice() override {
    SystemVoices* voices = engine_.get();
    if (voices == nullptr)
      return std::unexpected(voices_missing());
    return voices->find_german_male_voice();
  }
  std::expected<std::string, VoiceError> synthesize(std::string_view text,
                                                    float length_scale) override {
    SystemVoices* voices = engine_.get();
    if (voices == nullptr)
      return std::unexpected(voices_missing());
    return voices->synthesize(text, length_scale);
  }

 private:
  static VoiceError voices_missing() {
    return synthesis_failure("Die Systemstimmen dieses Programms fehlen.");
  }
  EngineOnFirstUse<SystemVoices> engine_;
};

}  // namespace

std::shared_ptr<TextRecogniser> text_recogniser_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<TextRecogniserOnFirstUse>(folder);
}

std::shared_ptr<AudioHost> sound_on_first_use(const std::filesystem::path& folder,
                                              std::string client_name) {
  return std::make_shared<SoundOnFirstUse>(folder, std::move(client_name));
}

TranscriberLoader speech_recognition_on_first_use(const std::filesystem::path& folder) {
  auto module = std::make_shared<EngineModule>(folder / kSpeechRecognitionModule,
                                               "mirevast_speech_recognition");
  return [module](const std::filesystem::path& model)
             -> std::expected<std::shared_ptr<Transcriber>, VoiceError> {
    auto entry = module->entry();
    if (!entry) {
      logging::error(kTarget, "engine module not loaded: " + entry.error());
      return std::unexpected(
          VoiceError{VoiceError::Kind::model_load, "Die Spracherkennung dieses Programms fehlt."});
    }
    return entry_as<decltype(&mirevast_speech_recognition)>(*entry)(model);
  };
}

std::shared_ptr<SystemVoices> system_voices_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<SystemVoicesOnFirstUse>(folder);
}

}  // namespace mirevast::platform
