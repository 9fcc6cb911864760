#pragma once
// The entries of the engines' modules (and of the desktop control's and the PDF reading's), one per
// module, declared once for the module that defines it and the program that looks it up by name.
// They keep C++ types: module and program are built together, by one compiler.

#include <expected>
#include <filesystem>
#include <memory>

#include "platform/audio.hpp"
#include "platform/desktop_control.hpp"
#include "platform/pdf_pages.hpp"
#include "platform/pdf_reader.hpp"
#include "platform/series_rules.hpp"
#include "platform/system_voices.hpp"
#include "platform/text_recognition.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::platform {

inline constexpr char kTextRecognitionModule[] = "mirevast-text-recognition.so";
inline constexpr char kSoundModule[] = "mirevast-sound.so";
inline constexpr char kSystemVoicesModule[] = "mirevast-system-voices.so";
inline constexpr char kDesktopControlModule[] = "mirevast-desktop-control.so";
inline constexpr char kPdfReadingModule[] = "mirevast-pdf-reading.so";
inline constexpr char kInvoicePagesModule[] = "mirevast-invoice-pages.so";
inline constexpr char kSeriesRulesModule[] = "mirevast-series-rules.so";
inline constexpr char kWorkbookReaderModule[] = "mirevast-workbook-reader.so";

}  // namespace mirevast::platform

extern "C" {
std::shared_ptr<mirevast::platform::TextRecogniser> mirevast_text_recogniser();
std::shared_ptr<mirevast::platform::AudioHost> mirevast_sound(const std::string& client_name);
std::shared_ptr<mirevast::platform::SystemVoices> mirevast_system_voices();
std::shared_ptr<mirevast::platform::DesktopControl> mirevast_desktop_control();
std::shared_ptr<mirevast::platform::PdfReader> mirevast_pdf_reader();
std::expected<std::unique_ptr<mirevast::platform::PdfPages>, std::string> mirevast_invoice_pages(
    const mirevast::platform::PdfMargins& margins, const std::string& title);
std::optional<mirevast::platform::SeriesRule> mirevast_series_rules(
    std::string_view rule, const mirevast::base::LocalDateTime& first, bool date_only);
std::expected<std::optional<mirevast::platform::SheetRows>, std::string> mirevast_workbook_reader(
    std::string_view bytes);
}
