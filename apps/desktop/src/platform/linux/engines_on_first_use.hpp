#pragma once
// The engines as the program holds them: stand-ins that open their module in the given folder
// at the first call and hand every call on, so that only what a run uses is mapped. Without its
// module an engine fails as the engine itself would when it cannot start (text recognition with
// "engine_failed", sound with an audio device error, …); the log names the file and why.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio.hpp"
#include "platform/desktop_control.hpp"
#include "platform/pdf_pages.hpp"
#include "platform/pdf_reader.hpp"
#include "platform/series_rules.hpp"
#include "platform/system_voices.hpp"
#include "platform/text_recognition.hpp"
#include "platform/transcriber.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::platform {

std::shared_ptr<TextRecogniser> text_recogniser_on_first_use(const std::filesystem::path& folder);
std::shared_ptr<AudioHost> sound_on_first_use(const std::filesystem::path& folder,
                                              std::string client_name);
std::shared_ptr<SystemVoices> system_voices_on_first_use(const std::filesystem::path& folder);
// Without its module there are no windows and input reaches nothing, as without a display;
// what starts programs or moves files fails with the module's absence as its error.
std::shared_ptr<DesktopControl> desktop_control_on_first_use(const std::filesystem::path& folder);
// Without its module no PDF is read: every call fails with the reading missing.
std::shared_ptr<PdfReader> pdf_reader_on_first_use(const std::filesystem::path& folder);
// Without its module no invoice document is made: opening its pages fails with the absence.
PdfPagesOpener invoice_pages_on_first_use(const std::filesystem::path& folder);
// Without its module a series is not read: reading its rule fails with the absence.
SeriesRules series_rules_on_first_use(const std::filesystem::path& folder);
// Without its module no workbook is read: reading one fails with the absence.
WorkbookReader workbook_reader_on_first_use(const std::filesystem::path& folder);

}  // namespace mirevast::platform
