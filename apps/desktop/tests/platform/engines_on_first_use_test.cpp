// The engines the program holds: each opens its module beside the program at the first call
// and then answers as the engine itself; without the module every call fails as a missing
// engine, and nothing is looked up along the library path.

#include <gtest/gtest.h>

#include "platform/linux/engines_on_first_use.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

const std::filesystem::path kModules = MIREVAST_ENGINE_MODULE_DIR;
constexpr std::uint8_t kNoPicture[] = {'n', 'o', ' ', 'p', 'i', 'c'};

TEST(EnginesOnFirstUse, AModuleBesideTheProgramAnswersAsItsEngine) {
  auto recogniser = text_recogniser_on_first_use(kModules);
  auto decoded = recogniser->decode(kNoPicture, 4096);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), RecognitionCode::not_a_picture);

  // A program run through the module: the desktop control answers as itself.
  auto desktop = desktop_control_on_first_use(kModules);
  auto run = desktop->run_confined({"/bin/echo", "bereit"}, {.read_only = {"/"}}, 5000, 64);
  ASSERT_TRUE(run) << run.error().detail;
  EXPECT_EQ(run->output, "bereit\n");

  auto reader = pdf_reader_on_first_use(kModules);
  EXPECT_EQ(reader->text_layer(kNoPicture).error(), PdfUnread::not_readable);

  // The file formats' engines: a page made, a series stepped, a workbook refused as no workbook.
  auto pages = invoice_pages_on_first_use(kModules)({}, "Rechnung");
  ASSERT_TRUE(pages) << pages.error();
  (*pages)->draw((*pages)->lay_out("Summe", {}, -1), 0);
  auto pdf = (*pages)->finish();
  ASSERT_TRUE(pdf) << pdf.error();
  EXPECT_TRUE(std::string(pdf->begin(), pdf->end()).starts_with("%PDF-"));

  auto rule = series_rules_on_first_use(kModules)("FREQ=DAILY;COUNT=2", {2024, 3, 1, 9}, false);
  ASSERT_TRUE(rule && *rule);
  EXPECT_EQ((*rule)->steps->next()->day, 1u);
  EXPECT_EQ((*rule)->steps->next()->day, 2u);
  EXPECT_FALSE((*rule)->steps->next());

  EXPECT_EQ(workbook_reader_on_first_use(kModules)("kein Archiv").error(),
            "Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx).");
}

// The folder of a module that is not there, and a relative one, which dlopen would otherwise
// search along the library path.
class EnginesWithoutModule : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(EnginesWithoutModule, EveryCallFailsAsAMissingEngine) {
  const std::filesystem::path folder = GetParam();
  auto recogniser = text_recogniser_on_first_use(folder);
  EXPECT_EQ(recogniser->decode(kNoPicture, 4096).error(), RecognitionCode::engine_failed);
  EXPECT_EQ(recogniser->engine_for_language("de").error(),
            static_cast<std::int32_t>(RecognitionCode::engine_failed));

  auto sound = sound_on_first_use(folder, "Mirevast");
  EXPECT_EQ(sound->input_devices().error(),
            audio_device_failure("Die Tonausgabe und -aufnahme dieses Programms fehlt."));

  auto voices = system_voices_on_first_use(folder);
  EXPECT_EQ(voices->find_german_male_voice().error(),
            synthesis_failure("Die Systemstimmen dieses Programms fehlen."));

  // As a desktop without a display: no windows, no focus; what has to act reports the absence.
  auto desktop = desktop_control_on_first_use(folder);
  EXPECT_TRUE(desktop->list_windows().empty());
  EXPECT_FALSE(desktop->active_window());
  EXPECT_FALSE(desktop->focused_control());
  desktop->type_characters(U"nichts");
  EXPECT_EQ(desktop->start_program("/bin/true", {}).error(),
            "Die Desktop-Steuerung dieses Programms fehlt.");
  EXPECT_EQ(desktop->trash("/nonexistent").error(),
            "Die Desktop-Steuerung dieses Programms fehlt.");

  auto pdf = pdf_reader_on_first_use(folder);
  EXPECT_EQ(pdf->text_layer(kNoPicture).error(), PdfUnread::reading_missing);
  bool visited = false;
  const auto drawings = pdf->visit_file_drawings(
      "/nonexistent/scan.pdf", [&](std::int64_t) { return visited = true; },
      [&](std::int64_t, std::optional<PdfPageDrawing>) { visited = true; });
  EXPECT_EQ(drawings.error(), PdfUnread::reading_missing);
  EXPECT_FALSE(visited);

  EXPECT_EQ(invoice_pages_on_first_use(folder)({}, "Rechnung").error(),
            "Die Rechnungs-PDF-Erzeugung dieses Programms fehlt.");
  EXPECT_EQ(series_rules_on_first_use(folder)("FREQ=DAILY", {2024, 3, 1}, true).error(),
            "Die Berechnung von Terminserien dieses Programms fehlt.");
  EXPECT_EQ(workbook_reader_on_first_use(folder)("PK").error(),
            "Der Excel-Import dieses Programms fehlt.");
}

INSTANTIATE_TEST_SUITE_P(Folders, EnginesWithoutModule,
                         ::testing::Values(std::filesystem::path("/nonexistent/mirevast"),
                                           std::filesystem::path("")));

}  // namespace
}  // namespace mirevast::platform
