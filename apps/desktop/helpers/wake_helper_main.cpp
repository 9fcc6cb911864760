// mirevast-wake-helper <model folder> <keywords file> [--device <microphone>] [--wav <file>]:
// the wake-word helper. It loads the keyword models of the folder (melspectrogram.onnx, the
// encoder.onnx of the speech embeddings and the keyword heads the keywords file names) into the
// scorer beside it, a Node program on the ONNX runtime; opens the microphone (or reads the WAV
// file instead, for its own tests); says {"type":"ready"} and then one {"type":"wake_detected"}
// line per keyword heard. On its standard input it takes "pause" (it stops listening),
// "resume" and "shutdown"; it ends when that input ends, and with its parent. A problem before
// "ready" is its first line, as {"type":"error"} with the reason when it is the microphone's;
// a recording that breaks off later ends it the same way. With --wav it reads the file as fast as
// the scorer takes it, writes on its error output where in the file each keyword was heard, and
// ends after the file.

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/unicode_space.hpp"
#include "domains/voice/capture/capture.hpp"
#include "domains/voice/capture/capture_failure.hpp"
#include "domains/voice/capture/linear_resample.hpp"
#include "domains/voice/capture/wav_decode.hpp"
#include "platform/linux/helper_child.hpp"
#include "platform/linux/pipe_lines.hpp"
#include "platform/linux/pulse_audio_host.hpp"
#include "platform/wake_protocol.hpp"

namespace {

using namespace mirevast;

constexpr float kCaptureSensitivity = 0.5F;
constexpr std::chrono::seconds kScorerReadyWait{30};
constexpr std::size_t kScorerErrorLimit = 16 * 1024;

std::mutex wake_output_mutex;

void say(const platform::WakeStdoutEvent& event) {
  const std::lock_guard lock(wake_output_mutex);
  const std::string line = platform::encode_wake_event(event) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

struct Arguments {
  std::filesystem::path model_dir;
  std::filesystem::path keywords;
  std::optional<std::string> device;
  std::optional<std::filesystem::path> wav;
};

std::optional<Arguments> read_arguments(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 2 != 0) {
    return std::nullopt;
  }
  Arguments args{argv[1], argv[2], std::nullopt, std::nullopt};
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--device") {
      args.device = argv[i + 1];
    } else if (flag == "--wav") {
      args.wav = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  return args;
}

// The scorer child: audio in as 32-bit floats, detections out as lines.
class Scorer {
 public:
  static std::expected<Scorer, std::string> start(const Arguments& args) {
    for (const auto* name : {"melspectrogram.onnx", "encoder.onnx"}) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(args.model_dir / name, ec)) {
        return std::unexpected("no " + std::string(name) + " in " + args.model_dir.string());
      }
    }
    auto child = platform::start_helper_child({MIREVAST_NODE_PROGRAM, MIREVAST_WAKE_SCORER,
                                               args.model_dir.string(), args.keywords.string()});
    if (!child) {
      return std::unexpected("the keyword scorer could not be started: " + child.error().detail);
    }
    Scorer scorer(*child);
    auto first = scorer.output_->next(platform::PipeLines::Clock::now() + kScorerReadyWait);
    const auto* line = std::get_if<platform::PipeLines::Line>(&first);
    if (line == nullptr || line->text != "ready") {
      platform::kill_and_reap(child->pid);
      const std::string said = scorer.errors_->rest(kScorerErrorLimit);
      return std::unexpected("the keyword models could not be loaded: " +
                             std::string(base::trim_white_space(said)));
    }
    return scorer;
  }

  void send(const std::vector<float>& samples) const {
    (void)platform::write_all(input_,
                              std::string_view(reinterpret_cast<const char*>(samples.data()),
                                               samples.size() * sizeof(float)));
  }

  // Calls `heard` with the keyword and the samples read so far, for each detection, until the
  // scorer's output ends.
  template <typename Heard>
  void read_detections(Heard heard) const {
    for (;;) {
      auto read = output_->next();
      const auto* line = std::get_if<platform::PipeLines::Line>(&read);
      if (line == nullptr) {
        return;
      }
      std::istringstream fields(line->text);
      std::string tag, keyword, score, position;
      if (std::getline(fields, tag, '\t') && tag == "detected" &&
          std::getline(fields, keyword, '\t') && std::getline(fields, score, '\t') &&
          std::getline(fields, position)) {
        heard(keyword, score, std::stoull(position));
      }
    }
  }

  // No more audio: the scorer finishes what it has and ends.
  void finish() {
    platform::close_all({input_});
    input_ = -1;
  }

 private:
  explicit Scorer(const platform::HelperChild& child)
      : input_(child.input),
        output_(std::make_shared<platform::PipeLines>(child.output)),
        errors_(std::make_shared<platform::PipeLines>(child.errors)) {}

  int input_;
  std::shared_ptr<platform::PipeLines> output_;
  std::shared_ptr<platform::PipeLines> errors_;
};

std::expected<std::vector<float>, std::string> read_wav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::unexpected("cannot read " + file.string());
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto audio = voice::decode_wav(bytes.str());
  if (!audio) {
    return std::unexpected(voice::user_text(audio.error()));
  }
  return voice::resample_to_16k(audio->samples, audio->sample_rate);
}

int listen_to_file(Scorer& scorer, const std::filesystem::path& file) {
  auto samples = read_wav(file);
  if (!samples) {
    say(platform::wake_lines::Error{samples.error()});
    return 1;
  }
  say(platform::wake_lines::Ready{});
  std::thread reader([&scorer] {
    scorer.read_detections(
        [](const std::string& keyword, const std::string& score, std::uint64_t position) {
          std::fprintf(stderr, "keyword \"%s\" (score %s) at %.3f s\n", keyword.c_str(),
                       score.c_str(), static_cast<double>(position) / 16'000.0);
          say(platform::wake_lines::WakeDetected{keyword});
        });
  });
  scorer.send(*samples);
  scorer.finish();
  reader.join();
  return 0;
}

// The application's commands; the end of its input, or shutdown, ends the helper.
void follow_commands(std::atomic<bool>& paused) {
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto command = platform::parse_wake_command(base::trim_white_space(line));
    if (command == platform::WakeCommand::pause) {
      paused = true;
    } else if (command == platform::WakeCommand::resume) {
      paused = false;
    } else if (command == platform::WakeCommand::shutdown) {
      break;
    }
  }
  std::fflush(stdout);
  std::_Exit(0);  // the scorer ends with its input
}

int listen_to_microphone(Scorer& scorer, const std::optional<std::string>& device) {
  auto host = std::make_shared<platform::PulseAudioHost>("Mirevast Wake Word");
  auto [sender, events] = voice::make_message_queue<voice::CaptureEvent>();
  auto capture = voice::start_capture(host, device, kCaptureSensitivity, std::move(sender));
  if (!capture) {
    say(platform::wake_lines::Error{voice::user_text(capture.error()),
                                    voice::capture_failure_kind(capture.error())});
    return 1;
  }
  say(platform::wake_lines::Ready{});
  static std::atomic<bool> paused = false;
  std::thread(follow_commands, std::ref(paused)).detach();
  std::thread([&scorer] {
    scorer.read_detections([](const std::string& keyword, const std::string&, std::uint64_t) {
      if (!paused) {
        say(platform::wake_lines::WakeDetected{keyword});
      }
    });
  }).detach();
  // One event per chunk the microphone delivered; a recording that broke off hears nothing
  // more, so the helper ends and says why.
  while (auto event = events.receive()) {
    if (const auto* failed = std::get_if<voice::capture_events::Error>(&*event)) {
      say(platform::wake_lines::Error{failed->text, "audio_device"});
      return 1;
    }
    const std::vector<float> samples = capture->take_samples();
    if (!paused) {  // what is said meanwhile belongs to the listening turn
      scorer.send(samples);
    }
  }
  say(platform::wake_lines::Error{"Die Aufnahme ist beendet.", "audio_device"});
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Ends with the program that started it, even when that one could not say shutdown.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) {
    return 0;
  }
  const auto args = read_arguments(argc, argv);
  if (!args) {
    std::cerr << "Aufruf: mirevast-wake-helper <Modellordner> <Schlüsselwortdatei> "
                 "[--device <Mikrofon>] [--wav <Datei>]\n";
    return 2;
  }
  auto scorer = Scorer::start(*args);
  if (!scorer) {
    say(platform::wake_lines::Error{scorer.error()});
    return 1;
  }
  return args->wav ? listen_to_file(*scorer, *args->wav)
                   : listen_to_microphone(*scorer, args->device);
}
