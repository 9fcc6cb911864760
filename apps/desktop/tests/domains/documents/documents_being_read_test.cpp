// A document whose text recognition runs is listed as being read, by whoever asks meanwhile (a
// page reloaded during the import), and once it is read the pages are told to read the
// documents again and the list shows the result.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "documents_fixture.hpp"
#include "domains/documents/documents_service.hpp"
#include "platform/text_recognition.hpp"
#include "support/recording_events.hpp"

namespace mirevast::documents {
namespace {

using namespace std::chrono_literals;

class Picture : public platform::RecognitionPicture {
 public:
  std::uint32_t width() const override { return 100; }
  std::uint32_t height() const override { return 50; }
};

// Recognises "Rechnung Nr. 17" once the test lets it, and says when it has begun.
class HeldRecogniser : public platform::TextRecogniser {
 public:
  struct Engine : platform::RecognitionEngine {
    explicit Engine(HeldRecogniser& recogniser) : owner(recogniser) {}
    std::expected<std::string, platform::RecognitionCode> recognise(
        const platform::RecognitionPicture&) override {
      // The exchange lets a single call through: a promise may be fulfilled once, and a second
      // set_value would throw if recognition ran again for the same recogniser.
      if (!owner.started.exchange(true)) {
        owner.begun.set_value();
      }
      owner.released.wait();
      return std::string("Rechnung Nr. 17");
    }
    HeldRecogniser& owner;
  };

  platform::EngineOutcome engine_for_language(std::string_view) override {
    return std::make_unique<Engine>(*this);
  }
  platform::EngineOutcome engine_for_profile_languages() override {
    return std::make_unique<Engine>(*this);
  }
  std::expected<std::unique_ptr<platform::RecognitionPicture>, platform::RecognitionCode> decode(
      std::span<const std::uint8_t>, std::uint32_t) override {
    return std::make_unique<Picture>();
  }
  std::expected<std::unique_ptr<platform::RecognitionPicture>, platform::RecognitionCode> crop(
      const platform::RecognitionPicture&, platform::PixelBounds) override {
    return std::make_unique<Picture>();
  }

  std::atomic<bool> started = false;
  std::promise<void> begun;
  std::promise<void> let_go;
  // Declared after let_go because its initialiser takes the future from that promise. It is shared
  // so that more than one engine can wait on it.
  std::shared_future<void> released = let_go.get_future().share();
};

class DocumentsBeingReadTest : public DocumentsTest {
 protected:
  DocumentsBeingReadTest() {
    // Set before any command runs.
    state.service<DocumentsService>().recogniser = recogniser;
    // The members are already built when this body runs, so the service and the test share the
    // same objects.
    state.events = events;
  }

  std::shared_ptr<HeldRecogniser> recogniser = std::make_shared<HeldRecogniser>();
  std::shared_ptr<testing::RecordingEvents> events = std::make_shared<testing::RecordingEvents>();
};

TEST_F(DocumentsBeingReadTest, AScanIsListedAsBeingReadUntilItsTextIsRecognised) {
  Json bytes = Json::array();
  // The length 8 is given explicitly for the PNG signature; 64 filler bytes make 72 in all.
  // Reading them as unsigned char sends the first byte as 137 and not as a negative number.
  for (const unsigned char byte : std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x')) {
    bytes.push_back(byte);
  }
  // The command returns only after recognition, so it needs a thread of its own while this one
  // goes on asking.
  auto adding = std::async(std::launch::async, [&] {
    return call("add_document", {{"fileName", "Scan.png"}, {"bytes", bytes}});
  });
  ASSERT_EQ(recogniser->begun.get_future().wait_for(10s), std::future_status::ready);

  const Json listed = call("list_documents");
  ASSERT_EQ(listed.size(), 1U) << listed.dump();
  EXPECT_EQ(listed[0]["state"], "needs_text_recognition");
  EXPECT_EQ(listed[0]["reading"], true);
  const std::string id = listed[0]["id"];
  EXPECT_EQ(call("document_detail", {{"id", id}})["source"]["reading"], true);
  // The change event must not come before the text is there, or a page would reload and find
  // nothing new.
  EXPECT_TRUE(events->payloads("mirevast://domain-changed").empty());

  recogniser->let_go.set_value();
  ASSERT_EQ(adding.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(adding.get()["source"]["state"], "extracted");
  EXPECT_EQ(events->payloads("mirevast://domain-changed"),
            (std::vector<std::string>{R"({"domains":["documents"]})"}));
  const Json read = call("list_documents");
  EXPECT_EQ(read[0]["state"], "extracted");
  EXPECT_EQ(read[0]["reading"], false);
}

}  // namespace
}  // namespace mirevast::documents
