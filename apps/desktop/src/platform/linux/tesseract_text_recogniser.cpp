#include "platform/linux/tesseract_text_recogniser.hpp"

#include <leptonica/allheaders.h>
#include <malloc.h>
#include <omp.h>
#include <tesseract/baseapi.h>

#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <new>

#include "base/utf8.hpp"
#include "platform/linux/locale_languages.hpp"

namespace mirevast::platform {

namespace {

// Below this the engine guesses the resolution from the text itself and says so on standard
// error; a scan without a stated resolution is most likely one of 300 dpi.
constexpr int kLowestStatedResolution = 70;
constexpr int kAssumedResolution = 300;

// Leptonica's messages are global and on standard error by default.
void silence_leptonica() {
  static std::once_flag once;
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDeleter>;

class LeptonicaPicture : public RecognitionPicture {
 public:
  explicit LeptonicaPicture(PixHandle pix) : pix_(std::move(pix)) {}
  std::uint32_t width() const override {
    return static_cast<std::uint32_t>(pixGetWidth(pix_.get()));
  }
  std::uint32_t height() const override {
    return static_cast<std::uint32_t>(pixGetHeight(pix_.get()));
  }
  Pix* pix() const { return pix_.get(); }

 private:
  PixHandle pix_;
};

std::int32_t signed_code(RecognitionCode code) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
}

class TesseractEngine : public RecognitionEngine {
 public:
  explicit TesseractEngine(std::unique_ptr<tesseract::TessBaseAPI> api) : api_(std::move(api)) {}
  // The model and a page's working pictures take tens of megabytes, freed into the arena of
  // the thread that read the page; the next page may be read on another thread. Handed back
  // to the system at once, a long scan costs one page's memory instead of one per thread.
  ~TesseractEngine() override {
    api_.reset();
    malloc_trim(0);
  }

  std::expected<std::string, RecognitionCode> recognise(
      const RecognitionPicture& picture) override {
    try {
      // The engine's parallel loops spin while they wait for their threads; on a busy machine
      // that made one page take twenty times as long. One thread reads a page in a steady time.
      omp_set_max_active_levels(0);
      Pix* pix = static_cast<const LeptonicaPicture&>(picture).pix();
      api_->SetImage(pix);
      if (pixGetXRes(pix) < kLowestStatedResolution) {
        api_->SetSourceResolution(kAssumedResolution);
      }
      if (api_->Recognize(nullptr) != 0) {
        return std::unexpected(RecognitionCode::recognition_failed);
      }
      const std::unique_ptr<char[]> text(api_->GetUTF8Text());
      return text ? base::to_valid_utf8(text.get()) : std::string();
    } catch (const std::bad_alloc&) {
      return std::unexpected(RecognitionCode::out_of_memory);
    } catch (const std::exception&) {
      return std::unexpected(RecognitionCode::recognition_failed);
    }
  }

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// Missing language data is no error: the platform has no engine for it, code 0.
EngineOutcome engine_for_data(const std::string& data_name) {
  try {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The engine's messages go to this file instead of standard error.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(nullptr, data_name.c_str(), tesseract::OEM_DEFAULT) != 0) {
      return std::unexpected(0);
    }
    return std::make_unique<TesseractEngine>(std::move(api));
  } catch (const std::bad_alloc&) {
    return std::unexpected(signed_code(RecognitionCode::out_of_memory));
  } catch (const std::exception&) {
    return std::unexpected(signed_code(RecognitionCode::engine_failed));
  }
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

TesseractTextRecogniser::TesseractTextRecogniser() {
  silence_leptonica();
}

EngineOutcome TesseractTextRecogniser::engine_for_language(std::string_view tag) {
  const auto data_name = recognition_language_of(tag);
  if (!data_name) {
    return std::unexpected(0);
  }
  return engine_for_data(*data_name);
}

EngineOutcome TesseractTextRecogniser::engine_for_profile_languages() {
  std::int32_t first_error = 0;
  for (const std::string& data_name : profile_recognition_languages(environment_variable)) {
    auto engine = engine_for_data(data_name);
    if (engine) {
      return engine;
    }
    first_error = first_error != 0 ? first_error : engine.error();
  }
  return std::unexpected(first_error);
}

std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> TesseractTextRecogniser::decode(
    std::span<const std::uint8_t> bytes, std::uint32_t max_side) {
  l_int32 format = 0;
  l_int32 width = 0;
  l_int32 height = 0;
  if (bytes.empty() || pixReadHeaderMem(bytes.data(), bytes.size(), &format, &width, &height,
                                        nullptr, nullptr, nullptr) != 0) {
    return std::unexpected(RecognitionCode::not_a_picture);
  }
  if (width <= 0 || height <= 0) {
    return std::unexpected(RecognitionCode::not_a_picture);
  }
  if (static_cast<std::uint32_t>(width) > max_side ||
      static_cast<std::uint32_t>(height) > max_side) {
    return std::unexpected(RecognitionCode::picture_too_large);
  }
  PixHandle pix(pixReadMem(bytes.data(), bytes.size()));
  if (!pix) {
    return std::unexpected(RecognitionCode::not_a_picture);
  }
  return std::make_unique<LeptonicaPicture>(std::move(pix));
}

std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> TesseractTextRecogniser::crop(
    const RecognitionPicture& picture, PixelBounds bounds) {
  constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<l_int32>::max());
  if (bounds.left > kLargest || bounds.top > kLargest || bounds.width > kLargest ||
      bounds.height > kLargest) {
    return std::unexpected(RecognitionCode::crop_failed);
  }
  Box* box = boxCreate(static_cast<l_int32>(bounds.left), static_cast<l_int32>(bounds.top),
                       static_cast<l_int32>(bounds.width), static_cast<l_int32>(bounds.height));
  if (box == nullptr) {
    return std::unexpected(RecognitionCode::crop_failed);
  }
  PixHandle cut(
      pixClipRectangle(static_cast<const LeptonicaPicture&>(picture).pix(), box, nullptr));
  boxDestroy(&box);
  if (!cut) {
    return std::unexpected(RecognitionCode::crop_failed);
  }
  return std::make_unique<LeptonicaPicture>(std::move(cut));
}

}  // namespace mirevast::platform
