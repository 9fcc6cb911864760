/*
 * Turns float samples into text with one pocketsphinx decoder behind a mutex. Loading first checks
 * the caller's model file, then builds the decoder from the system's model folder and hands it to
 * the transcriber, which frees it at its end. Each transcription is one complete utterance: start,
 * process, end, fetch the hypothesis, in that order.
 */
#include "platform/linux/pocketsphinx_transcriber.hpp"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/unicode_space.hpp"

namespace mirevast::platform {

namespace {

const std::filesystem::path kModelDir = MIREVAST_POCKETSPHINX_MODEL_DIR;

VoiceError transcription_error(std::string text) {
  return {VoiceError::Kind::transcription, std::move(text)};
}

std::vector<std::int16_t> to_pcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::ranges::transform(samples, pcm.begin(), [](float sample) {
    // NaN has to be caught first, since clamp lets it through and rounding it gives no defined
    // number. The rest maps evenly: 0.5 becomes 16384, -1 becomes -32767, and 2 is cut to 32767.
    const float clamped = std::isnan(sample) ? 0.0F : std::clamp(sample, -1.0F, 1.0F);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0F));
  });
  return pcm;
}

// One decoder, used by one call at a time: pocketsphinx keeps its search state in it.
class PocketsphinxTranscriber : public Transcriber {
 public:
  explicit PocketsphinxTranscriber(ps_decoder_t* decoder) : decoder_(decoder) {}
  ~PocketsphinxTranscriber() override { ps_free(decoder_); }
  // A copy would free the same decoder twice.
  PocketsphinxTranscriber(const PocketsphinxTranscriber&) = delete;
  PocketsphinxTranscriber& operator=(const PocketsphinxTranscriber&) = delete;

  // The language is not looked at: the one model there is is English.
  std::expected<std::string, VoiceError> transcribe(std::span<const float> samples,
                                                    std::string_view) override {
    if (samples.empty()) {
      return std::unexpected(transcription_error(std::string(kEmptyInputText)));
    }
    // Converted before the lock is taken, so waiting callers are held up by the decoder's work
    // alone.
    const std::vector<std::int16_t> pcm = to_pcm16(samples);
    const std::lock_guard guard(mutex_);
    if (ps_start_utt(decoder_) < 0) {
      return std::unexpected(transcription_error("pocketsphinx could not start an utterance"));
    }
    // The length counts samples, not bytes. The flags ask for the search to run now and say that
    // this is the whole utterance.
    const bool processed = ps_process_raw(decoder_, pcm.data(), pcm.size(), FALSE, TRUE) >= 0;
    // Called even when processing failed; an utterance left open would make the next
    // `ps_start_utt` fail.
    const bool ended = ps_end_utt(decoder_) >= 0;
    if (!processed || !ended) {
      return std::unexpected(transcription_error("pocketsphinx could not decode the audio"));
    }
    // Null when nothing was recognized, which becomes an empty text, not an error. The string
    // belongs to the decoder, so it is copied while the lock is still held.
    const char* hypothesis = ps_get_hyp(decoder_, nullptr);
    return std::string(base::trim_white_space(hypothesis == nullptr ? "" : hypothesis));
  }

 private:
  ps_decoder_t* decoder_;
  std::mutex mutex_;
};

std::expected<void, VoiceError> check_model_file(const std::filesystem::path& model) {
  std::error_code ec;
  const auto status = std::filesystem::status(model, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    return std::unexpected(VoiceError{VoiceError::Kind::model_not_found, model.string()});
  }
  std::ifstream file(model, std::ios::binary);
  // Opening the file tests the right to read it; nothing is read from it. A folder exists but ends
  // here as a load error, not as a missing model.
  if (status.type() != std::filesystem::file_type::regular || !file) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::model_load, model.string() + " is not a readable file"});
  }
  return {};
}

}  // namespace

std::expected<std::shared_ptr<Transcriber>, VoiceError> load_pocketsphinx_transcriber(
    const std::filesystem::path& model) {
  if (auto checked = check_model_file(model); !checked) {
    return std::unexpected(checked.error());
  }
  const std::string hmm = (kModelDir / "en-us").string();
  const std::string lm = (kModelDir / "en-us.lm.bin").string();
  const std::string dict = (kModelDir / "cmudict-en-us.dict").string();
  // The null pointer ends the argument list, and the log goes to /dev/null to keep the library's
  // messages off standard error.
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(),
                                 "-dict", dict.c_str(), "-logfn", "/dev/null", nullptr);
  ps_decoder_t* decoder = config == nullptr ? nullptr : ps_init(config);
  if (config != nullptr) {
    cmd_ln_free_r(config);  // the decoder keeps its own reference
  }
  if (decoder == nullptr) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::model_load,
                   "pocketsphinx could not load its model from " + kModelDir.string()});
  }
  return std::make_shared<PocketsphinxTranscriber>(decoder);
}

}  // namespace mirevast::platform
