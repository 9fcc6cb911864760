#pragma once
// The platform layer's services a run uses besides the credential store, made once by the
// platform factory and held by the application state as one whole. Each may be absent where the
// platform has no such service; its callers then report it as unavailable.

#include <memory>

#include "platform/pdf_pages.hpp"
#include "platform/series_rules.hpp"
#include "platform/speech_engine.hpp"
#include "platform/transcriber.hpp"
#include "platform/wake_helper.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::platform {
class AudioHost;
class ConsentVerifier;
class PdfReader;
class SystemVoices;
class TextRecogniser;
class UrlOpener;
}  // namespace mirevast::platform

namespace mirevast::runtime {

struct PlatformServices {
  // Opens addresses in the desktop's default programs; none where the shell has no desktop.
  std::shared_ptr<platform::UrlOpener> opener;
  // Asks the user's consent for an action; none where the shell has no platform layer.
  std::shared_ptr<platform::ConsentVerifier> consent;
  // Reads the text in pictures; none where the platform has no text recognition.
  std::shared_ptr<platform::TextRecogniser> recogniser;
  // Reads PDF files: their text layer and what their pages draw. Never absent where documents
  // are read: without its module every read reports the reading missing.
  std::shared_ptr<platform::PdfReader> pdf;
  // The sound server's devices and streams.
  std::shared_ptr<platform::AudioHost> audio;
  // Makes the speech recognizer from the model file; the voice service keeps what it makes.
  platform::TranscriberLoader transcriber_loader;
  // The operating system's speech voices; none where the platform has no speech synthesis.
  std::shared_ptr<platform::SystemVoices> system_voices;
  // Starts the local speech engine of a voice; the voice service keeps what it starts.
  platform::SpeechEngineLauncher speech_launcher;
  // Starts the wake-word helper; none where the platform has none.
  platform::WakeHelperLauncher wake_launcher;
  // Opens the pages of an invoice document; none where the platform has no page engine.
  platform::PdfPagesOpener invoice_pages;
  // Reads the rule of a calendar series; none where the platform has no recurrence engine.
  platform::SeriesRules series_rules;
  // Reads the first sheet of an Excel workbook; none where the platform has no workbook reader.
  platform::WorkbookReader workbooks;
};

}  // namespace mirevast::runtime
