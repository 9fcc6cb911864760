// Recognising the text of one picture: the visible part in pixels, the German messages with
// the layer's codes, one recognition at a time (with a recogniser that only records), and a
// few real recognitions of small pictures drawn in the test.

#include "domains/documents/image_recognition.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/domain_services.hpp"
#include "domains/documents/documents_service.hpp"
#include "platform/linux/tesseract_text_recogniser.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::documents {
namespace {

using platform::PixelBounds;
using platform::RecognitionCode;

TEST(CropBounds, CoversTheVisiblePartAndNeverLeavesThePicture) {
  struct Case {
    VisiblePart part;
    std::uint32_t width, height;
    PixelBounds bounds;
  };
  const Case cases[] = {
      {{0.25, 0, 0.5, 1}, 1000, 800, {250, 0, 500, 800}},
      {{0.9995, 0, 0.0001, 1}, 1000, 800, {999, 0, 1, 800}},
      {{0, 0, 1, 1}, 1000, 800, {0, 0, 1000, 800}},
      {{-0.1, 0, 1.2, 1}, 1000, 800, {0, 0, 1000, 800}},
      {{0, 0.5, 1, 0}, 10, 10, {0, 5, 10, 1}},
      {{0.5, 0.5, 0.5, 0.5}, 0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crop_bounds(c.part, c.width, c.height), c.bounds)
        << c.part.crop_left << " " << c.part.crop_width;
  }
}

class PictureOfSize : public platform::RecognitionPicture {
 public:
  std::uint32_t width() const override { return 100; }
  std::uint32_t height() const override { return 50; }
};

// Records what recognition asks of the platform; its engine answers with a fixed text.
class RecordingRecogniser : public platform::TextRecogniser {
 public:
  struct Engine : platform::RecognitionEngine {
    explicit Engine(RecordingRecogniser& recorder) : owner(recorder) {}
    std::expected<std::string, RecognitionCode> recognise(
        const platform::RecognitionPicture&) override {
      const int running = ++owner.running;
      owner.most_at_once = std::max(owner.most_at_once.load(), running);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      --owner.running;
      return owner.text;
    }
    RecordingRecogniser& owner;
  };

  platform::EngineOutcome engine_for_language(std::string_view tag) override {
    languages.push_back(std::string(tag));
    if (!german) {
      return std::unexpected(0);
    }
    return std::make_unique<Engine>(*this);
  }
  platform::EngineOutcome engine_for_profile_languages() override {
    languages.push_back("profile");
    return std::unexpected(profile_code);
  }
  std::expected<std::unique_ptr<platform::RecognitionPicture>, RecognitionCode> decode(
      std::span<const std::uint8_t>, std::uint32_t max_side) override {
    longest_side = max_side;
    return std::make_unique<PictureOfSize>();
  }
  std::expected<std::unique_ptr<platform::RecognitionPicture>, RecognitionCode> crop(
      const platform::RecognitionPicture&, PixelBounds bounds) override {
    crops.push_back(bounds);
    return std::unexpected(crop_code);
  }

  bool german = true;
  std::int32_t profile_code = 0;
  RecognitionCode crop_code = RecognitionCode::crop_failed;
  std::string text = "Rechnung";
  std::vector<std::string> languages;
  std::vector<PixelBounds> crops;
  std::uint32_t longest_side = 0;
  std::atomic<int> running = 0;
  std::atomic<int> most_at_once = 0;
};

class ImageRecognitionTest : public ::testing::Test {
 protected:
  ImageRecognitionTest() {
    app::provide_domain_services(state, {.platform = {.recogniser = recogniser}});
    state.tasks = &tasks;
  }
  RecognitionResult recognise(const VisiblePart& part = {}) {
    return recognise_image(state, {}, part);
  }

  std::shared_ptr<RecordingRecogniser> recogniser = std::make_shared<RecordingRecogniser>();
  runtime::TaskPool tasks{2, 1};
  runtime::AppState state;
};

TEST_F(ImageRecognitionTest, GermanFirstThenTheProfileThenUnavailableWithTheCode) {
  EXPECT_TRUE(std::holds_alternative<RecognisedText>(recognise()));
  EXPECT_EQ(recogniser->languages, (std::vector<std::string>{"de-DE"}));
  EXPECT_EQ(recogniser->longest_side, 10'000U);

  recogniser->german = false;
  recogniser->profile_code = -2147024809;
  const RecognitionResult none = recognise();
  ASSERT_TRUE(std::holds_alternative<RecognitionUnavailable>(none));
  EXPECT_EQ(std::get<RecognitionUnavailable>(none).message,
            "Auf diesem Gerät ist keine Texterkennung eingerichtet. Die Texterkennung für Deutsch "
            "lässt sich mit dem Systempaket „tesseract-ocr-deu“ nachinstallieren. (-2147024809)");
  EXPECT_EQ(recogniser->languages, (std::vector<std::string>{"de-DE", "de-DE", "profile"}));
  runtime::AppState without_recognition;
  without_recognition.services.provide(std::make_unique<DocumentsService>());
  EXPECT_TRUE(
      std::holds_alternative<RecognitionUnavailable>(recognise_image(without_recognition, {}, {})));
}

TEST_F(ImageRecognitionTest, AVisiblePartIsCutOutAndItsFailureNamesTheCode) {
  const RecognitionResult failed = recognise({0.25, 0, 0.5, 1});
  ASSERT_TRUE(std::holds_alternative<RecognitionFailed>(failed));
  EXPECT_EQ(std::get<RecognitionFailed>(failed).message,
            "Das Bild konnte nicht gelesen werden (0x4F435203). Die Datei ist gespeichert und "
            "bleibt erhalten.");
  EXPECT_EQ(recogniser->crops, (std::vector<PixelBounds>{{25, 0, 50, 50}}));

  recogniser->crop_code = RecognitionCode::nothing_returned;
  EXPECT_NE(std::get<RecognitionFailed>(recognise({0, 0, 1, 0.5})).message.find("(0x00000000)"),
            std::string::npos);
}

TEST_F(ImageRecognitionTest, SevenLettersOrDigitsAreNoText) {
  struct Case {
    const char* text;
    bool is_text;
  };
  for (const Case& c : {Case{"Nr. 12", false}, Case{"Rechnung", true}, Case{" \n", false},
                        Case{"Straße 12", true}}) {
    recogniser->text = c.text;
    const RecognitionResult result = recognise();
    EXPECT_EQ(std::holds_alternative<RecognisedText>(result), c.is_text) << c.text;
    if (c.is_text) {
      EXPECT_EQ(std::get<RecognisedText>(result).text, c.text);  // as reported, not trimmed
    }
  }
}

TEST_F(ImageRecognitionTest, PicturesSentAtOnceAreRecognisedOneAfterAnother) {
  runtime::TaskPool wide{4, 4};
  state.tasks = &wide;
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([this] { recognise(); });
  }
  for (std::thread& caller : callers) {
    caller.join();
  }
  EXPECT_EQ(recogniser->most_at_once, 1);
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The real engine on small pictures, and what it says of bytes that are no picture.
TEST(TesseractRecognition, ReadsTextAndRefusesWhatIsNoReadablePicture) {
  runtime::TaskPool tasks{1, 1};
  runtime::AppState state;
  state.tasks = &tasks;
  app::provide_domain_services(
      state, {.platform = {.recogniser = std::make_shared<platform::TesseractTextRecogniser>()}});

  const std::string words =
      testing::png_file(testing::draw_text_picture({"Rechnung Betrag"}, 600, 120, 40));
  const RecognitionResult read = recognise_image(state, bytes_of(words), {});
  ASSERT_TRUE(std::holds_alternative<RecognisedText>(read)) << read.index();
  EXPECT_NE(std::get<RecognisedText>(read).text.find("Rechnung"), std::string::npos);

  const std::string number =
      testing::png_file(testing::draw_text_picture({"Nr. 12"}, 300, 120, 40));
  EXPECT_TRUE(
      std::holds_alternative<NoTextRecognised>(recognise_image(state, bytes_of(number), {})));

  const auto failure = [&](const std::string& bytes) {
    const RecognitionResult result = recognise_image(state, bytes_of(bytes), {});
    return std::holds_alternative<RecognitionFailed>(result)
               ? std::get<RecognitionFailed>(result).message
               : std::string("not a failure");
  };
  EXPECT_NE(failure("").find("(0x4F435201)"), std::string::npos);
  EXPECT_NE(failure("no picture at all").find("(0x4F435201)"), std::string::npos);
  const std::string wide =
      testing::png_file(testing::GreyPicture{10'001, 1, std::vector<std::uint8_t>(10'001, 255)});
  EXPECT_NE(failure(wide).find("(0x4F435202)"), std::string::npos);
}

}  // namespace
}  // namespace mirevast::documents
