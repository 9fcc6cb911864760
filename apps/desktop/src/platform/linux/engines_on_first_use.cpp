/*
 * Puts objects and functions in front of engines that live in shared libraries, so that making one
 * stores little more than a path and an entry name, and the library is opened when the first call
 * needs it. The interface classes fetch their engine through EngineOnFirstUse::get(), which opens
 * the module, makes one engine, keeps it and hands it out for forwarding. Jobs that need no
 * lasting object go through module_function, which asks for the entry at each call. When a module
 * cannot be opened, its cause goes to the log and the caller gets an error or an empty answer in
 * the method's own result type.
 */
#include "platform/linux/engines_on_first_use.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "logging/logging.hpp"
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/engine_module.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kTarget = "mirevast::platform::linux::engines_on_first_use";

// One engine, made by its module's entry at the first call. A module that does not open is
// logged once; every call then gets the same failure.
template <class Engine>
class EngineOnFirstUse {
 public:
  using Make = std::function<std::shared_ptr<Engine>(void* entry)>;

  // The folder must be absolute, because EngineModule refuses a relative path before it reaches
  // the loader. With folder /opt/app and file mirevast-sound.so, the module opened is
  // /opt/app/mirevast-sound.so; with folder app, get() returns null. The entry name is looked up
  // as text, so it has to match the extern "C" name letter for letter; the compiler does not
  // compare the two.
  EngineOnFirstUse(const std::filesystem::path& folder, const char* file, const char* entry,
                   Make make)
      : module_(folder / file, entry), make_(std::move(make)) {}

  // Returns null when the module did not open or the factory gave an empty pointer. The pointer is
  // borrowed: engine_ keeps the ownership, so it must not be used after this object is gone.
  // Threads that arrive during the first call wait for it to finish and then see the same result.
  Engine* get() {
    // After a failed load the lambda returns normally, so made_ counts as done and neither the
    // load nor the log line is repeated. An exception from make_ would leave made_ unset: the next
    // call would run the factory again, on the module that is already open.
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
  // Opening and making are guarded separately: module_ has its own flag for the loading, made_
  // covers the factory and the assignment to engine_.
  EngineModule module_;
  Make make_;
  std::once_flag made_;
  std::shared_ptr<Engine> engine_;
};

// Gives an address from the loader its function type. Nothing checks the match at run time, so
// callers take the type with decltype from the declaration in engine_entries.hpp, which the
// defining module includes too. decltype does not evaluate its operand, so naming an entry there
// does not make the program link against it.
template <class Entry>
Entry entry_as(void* address) {
  return reinterpret_cast<Entry>(address);
}

// The entry of a module that makes a new object on each call; none, logged, without the module.
template <class Entry>
std::optional<Entry> loaded_entry(EngineModule& module) {
  auto entry = module.entry();
  if (!entry) {
    // Written at each call without the module, unlike the line in EngineOnFirstUse::get(): three
    // calls log three times, although the file was tried only once.
    logging::error(kTarget, "engine module not loaded: " + entry.error());
    return std::nullopt;
  }
  return entry_as<Entry>(*entry);
}

// A module's function behind `Function`, looked up at each call (the module opens once); a call
// without the module gets `missing` as its error.
template <class Function, class Entry, class Missing>
Function module_function(const std::filesystem::path& file, const char* name, Missing missing) {
  // Shared, because EngineModule holds a once_flag and a closure containing it directly could not
  // be copied. Copies of the returned function thus use one module and one opening.
  auto module = std::make_shared<EngineModule>(file, name);
  // The return type is spelled out because the two returns differ: std::unexpected when the entry
  // is lacking, otherwise the entry's own result. Both must convert to the result type of
  // Function. The closure keeps its own copy of missing, so it can give the error again at every
  // later call.
  return [module, missing](auto&&... args) -> typename Function::result_type {
    const auto entry = loaded_entry<Entry>(*module);
    if (!entry) {
      return std::unexpected(missing);
    }
    return (*entry)(std::forward<decltype(args)>(args)...);
  };
}

// Reports a missing module with engine_failed, a code of the recogniser's own, so callers need no
// separate case for it.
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
    // After a successful decode, get() returns that same engine for the rest of this object's
    // life, so the pointer is used without a check.
    return engine_.get()->crop(picture, bounds);
  }

 private:
  // The two methods that choose an engine hand out this code as a 32-bit integer, while decode
  // returns the enum value itself; both forms mean the same failure.
  static constexpr auto kMissing = static_cast<std::int32_t>(RecognitionCode::engine_failed);
  EngineOnFirstUse<TextRecogniser> engine_;
};

// The caller gets this German sentence as an audio device failure; the loader's own reason stands
// in the log alone.
VoiceError sound_missing() {
  return audio_device_failure("Die Tonausgabe und -aufnahme dieses Programms fehlt.");
}

// Even listing the devices or asking for a default one opens the module, since each method needs
// the real host for its answer.
class SoundOnFirstUse final : public AudioHost {
 public:
  // The name is moved into the factory closure, because the entry needs it only at the first audio
  // call, long after this constructor's argument may be gone.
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
    // The lambda may capture by reference because on_engine runs it before returning. The
    // callbacks are moved on only when there is a host; without one they are destroyed with the
    // parameter.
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
  // Takes its return type from the call, so one null check serves different results. The call must
  // return a std::expected with a VoiceError: input_devices, for example, gives an error without
  // the module, not an empty device list.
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
  std::expected<std::vector<std::string>, VoiceError> german_voices(VoiceGender gender) override {
    SystemVoices* voices = engine_.get();
    if (voices == nullptr)
      return std::unexpected(voices_missing());
    return voices->german_voices(gender);
  }
  std::expected<std::string, VoiceError> synthesize(std::string_view text, float length_scale,
                                                    const std::atomic<bool>* stop,
                                                    std::string_view voice) override {
    SystemVoices* voices = engine_.get();
    if (voices == nullptr)
      return std::unexpected(voices_missing());
    return voices->synthesize(text, length_scale, stop, voice);
  }

 private:
  // Also used by the two voice searches, so all three methods report a missing module as the same
  // synthesis failure.
  static VoiceError voices_missing() {
    return synthesis_failure("Die Systemstimmen dieses Programms fehlen.");
  }
  EngineOnFirstUse<SystemVoices> engine_;
};

// The desktop as its module sees it. Without the module, the answers are those of a desktop
// without a display; what needs the module to act at all fails with its absence.
class DesktopControlOnFirstUse final : public DesktopControl {
 public:
  explicit DesktopControlOnFirstUse(const std::filesystem::path& folder)
      : engine_(folder, kDesktopControlModule, "mirevast_desktop_control", [](void* entry) {
          return entry_as<decltype(&mirevast_desktop_control)>(entry)();
        }) {}

  std::vector<DesktopWindow> list_windows() override {
    // The braces become an empty vector, so in the result alone a missing module looks like a
    // desktop with no windows.
    return on_desktop([](DesktopControl& desktop) { return desktop.list_windows(); }, {});
  }
  std::optional<WindowHandle> active_window() override {
    return on_desktop([](DesktopControl& desktop) { return desktop.active_window(); },
                      std::nullopt);
  }
  std::optional<DesktopWindow> describe_window(WindowHandle window) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.describe_window(window); },
                      std::nullopt);
  }
  void activate_window(WindowHandle window) override {
    // Without a fallback argument this picks the void overload of on_desktop: lacking the module,
    // the request is dropped and the caller is not told. Typing, key presses and clicks below
    // behave the same.
    on_desktop([&](DesktopControl& desktop) { desktop.activate_window(window); });
  }
  std::optional<ScreenRect> window_rect(WindowHandle window) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.window_rect(window); },
                      std::nullopt);
  }
  std::optional<WindowHandle> window_at(int x, int y) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.window_at(x, y); },
                      std::nullopt);
  }

  void type_characters(std::u32string_view characters) override {
    on_desktop([&](DesktopControl& desktop) { desktop.type_characters(characters); });
  }
  void press_keys(std::span<const std::uint32_t> keysyms) override {
    on_desktop([&](DesktopControl& desktop) { desktop.press_keys(keysyms); });
  }
  void click_at(int x, int y, bool right_button) override {
    on_desktop([&](DesktopControl& desktop) { desktop.click_at(x, y, right_button); });
  }

  std::optional<FocusedControl> focused_control() override {
    return on_desktop([](DesktopControl& desktop) { return desktop.focused_control(); },
                      std::nullopt);
  }
  bool move_caret_past_selection() override {
    return on_desktop([](DesktopControl& desktop) { return desktop.move_caret_past_selection(); },
                      false);
  }
  std::optional<std::string> focused_text(std::size_t characters) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.focused_text(characters); },
                      std::nullopt);
  }

  std::expected<std::shared_ptr<StartedProcess>, std::string> start_program(
      const std::string& program, const std::vector<std::string>& arguments) override {
    return on_desktop(
        [&](DesktopControl& desktop) { return desktop.start_program(program, arguments); },
        missing<std::shared_ptr<StartedProcess>>());
  }
  bool image_running(std::string_view file_name) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.image_running(file_name); },
                      false);
  }
  std::optional<std::string> startup_wm_class(const std::string& desktop_entry) override {
    return on_desktop(
        [&](DesktopControl& desktop) { return desktop.startup_wm_class(desktop_entry); },
        std::nullopt);
  }

  std::expected<void, std::string> trash(const std::string& path) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.trash(path); },
                      missing<void>());
  }
  std::expected<void, std::string> show_item(const std::string& path) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.show_item(path); },
                      missing<void>());
  }
  std::expected<void, std::string> open_address(const std::string& address) override {
    return on_desktop([&](DesktopControl& desktop) { return desktop.open_address(address); },
                      missing<void>());
  }

  std::expected<CapturedRun, ConfinedRunError> run_confined(const std::vector<std::string>& argv,
                                                            const FileReach& reach, int deadline_ms,
                                                            std::size_t limit_bytes) override {
    // This method's error is a ConfinedRunError and not a plain string, so missing<void>() is
    // built just to take its text out for the detail field.
    return on_desktop(
        [&](DesktopControl& desktop) {
          return desktop.run_confined(argv, reach, deadline_ms, limit_bytes);
        },
        std::unexpected(ConfinedRunError{.detail = missing<void>().error()}));
  }

 private:
  // Value only fits the error to the method's result type: std::shared_ptr<StartedProcess> for
  // start_program, void for trash, show_item and open_address.
  template <class Value>
  static std::expected<Value, std::string> missing() {
    return std::unexpected(std::string("Die Desktop-Steuerung dieses Programms fehlt."));
  }

  // The fallback is built at each call, even with the module loaded, and then moved out or
  // discarded. Its type follows from the call and not from the argument, which is why {} and
  // std::nullopt work: in window_at the call yields an optional WindowHandle, so std::nullopt
  // becomes an empty one.
  template <class Call>
  std::invoke_result_t<Call, DesktopControl&> on_desktop(
      Call call, std::invoke_result_t<Call, DesktopControl&> without) {
    DesktopControl* desktop = engine_.get();
    return desktop == nullptr ? std::move(without) : call(*desktop);
  }
  template <class Call>
  void on_desktop(Call call) {
    if (DesktopControl* desktop = engine_.get()) {
      call(*desktop);
    }
  }

  EngineOnFirstUse<DesktopControl> engine_;
};

class PdfReaderOnFirstUse final : public PdfReader {
 public:
  explicit PdfReaderOnFirstUse(const std::filesystem::path& folder)
      : engine_(folder, kPdfReadingModule, "mirevast_pdf_reader",
                [](void* entry) { return entry_as<decltype(&mirevast_pdf_reader)>(entry)(); }) {}

  std::expected<std::vector<PdfLayerPage>, PdfUnread> text_layer(
      std::span<const std::uint8_t> bytes) override {
    return on_reader([&](PdfReader& reader) { return reader.text_layer(bytes); });
  }
  std::expected<void, PdfUnread> visit_drawings(std::span<const std::uint8_t> bytes,
                                                const PdfPageWanted& wanted,
                                                const PdfPageVisit& visit) override {
    return on_reader(
        [&](PdfReader& reader) { return reader.visit_drawings(bytes, wanted, visit); });
  }
  std::expected<void, PdfUnread> visit_file_drawings(const std::filesystem::path& file,
                                                     const PdfPageWanted& wanted,
                                                     const PdfPageVisit& visit) override {
    return on_reader(
        [&](PdfReader& reader) { return reader.visit_file_drawings(file, wanted, visit); });
  }

 private:
  // An absent module has its own code, reading_missing, which callers can tell from the other
  // PdfUnread values. The lambdas above capture by reference and are run before this returns.
  template <class Call>
  auto on_reader(Call call) -> decltype(call(std::declval<PdfReader&>())) {
    PdfReader* reader = engine_.get();
    if (reader == nullptr)
      return std::unexpected(PdfUnread::reading_missing);
    return call(*reader);
  }

  EngineOnFirstUse<PdfReader> engine_;
};

}  // namespace

// Succeeds even if the library does not exist; that shows at the first recognition call. The four
// factories that follow behave alike.
std::shared_ptr<TextRecogniser> text_recogniser_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<TextRecogniserOnFirstUse>(folder);
}

std::shared_ptr<AudioHost> sound_on_first_use(const std::filesystem::path& folder,
                                              std::string client_name) {
  return std::make_shared<SoundOnFirstUse>(folder, std::move(client_name));
}

std::shared_ptr<SystemVoices> system_voices_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<SystemVoicesOnFirstUse>(folder);
}

std::shared_ptr<DesktopControl> desktop_control_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<DesktopControlOnFirstUse>(folder);
}

std::shared_ptr<PdfReader> pdf_reader_on_first_use(const std::filesystem::path& folder) {
  return std::make_shared<PdfReaderOnFirstUse>(folder);
}

// Returns a function and not an object: the entry runs at each call, and the pages it makes belong
// to the caller. The text is turned into a std::string so that the closure owns it.
PdfPagesOpener invoice_pages_on_first_use(const std::filesystem::path& folder) {
  return module_function<PdfPagesOpener, decltype(&mirevast_invoice_pages)>(
      folder / kInvoicePagesModule, "mirevast_invoice_pages", std::string(kPdfPagesMissing));
}

// The entry returns a plain optional, which has no room for an error. module_function adds the
// missing-module error through the result type of SeriesRules, so it stays distinct from an empty
// optional.
SeriesRules series_rules_on_first_use(const std::filesystem::path& folder) {
  return module_function<SeriesRules, decltype(&mirevast_series_rules)>(
      folder / kSeriesRulesModule, "mirevast_series_rules", std::string(kSeriesRulesMissing));
}

// The entry already returns an expected around an optional, so a missing module joins its error
// side, and an empty optional remains an answer from the entry itself.
WorkbookReader workbook_reader_on_first_use(const std::filesystem::path& folder) {
  return module_function<WorkbookReader, decltype(&mirevast_workbook_reader)>(
      folder / kWorkbookReaderModule, "mirevast_workbook_reader",
      std::string(kWorkbookReaderMissing));
}

}  // namespace mirevast::platform
