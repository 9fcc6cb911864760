// The documents tab in the real window: a PDF of some megabytes chosen there shows its progress
// and is listed while the window keeps answering (the driver's calls are answered on the
// window's main loop, so a long one means a frozen window). Also reports how soon a start
// paints.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "support/desktop_session.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A one-page PDF with one line of text and `padding` bytes in an object no page uses, made by
// the page itself and handed to the tab's file chooser as a chosen file would be.
constexpr const char* kChooseLargePdf = R"(
  const padding = 4 * 1024 * 1024;
  const content = 'BT /F1 14 Tf 72 760 Td (Ofen 3 wird jeden Montag entkalkt.) Tj ET';
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    '<< /Length ' + content.length + ' >>\nstream\n' + content + '\nendstream',
  ];
  let head = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, index) => { offsets.push(head.length); head += (index + 1) + ' 0 obj\n' + body + '\nendobj\n'; });
  offsets.push(head.length);
  head += '6 0 obj\n<< /Length ' + padding + ' >>\nstream\n';
  const tailStart = head.length + padding;
  let tail = '\nendstream\nendobj\n';
  const xref = tailStart + tail.length;
  tail += 'xref\n0 7\n0000000000 65535 f \n';
  for (const at of offsets) tail += String(at).padStart(10, '0') + ' 00000 n \n';
  tail += 'trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n' + xref + '\n%%EOF\n';
  const filler = new Uint8Array(padding).fill(0x78);
  const watch = { longest: 0, last: performance.now() };
  window.timerWatch = watch;
  setInterval(() => { const now = performance.now(); watch.longest = Math.max(watch.longest, now - watch.last); watch.last = now; }, 20);
  const files = new DataTransfer();
  files.items.add(new File([head, filler, tail], 'handbuch.pdf', { type: 'application/pdf' }));
  const input = document.querySelector('.mv-documents input[type=file]');
  input.files = files.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
  return null;
)";

constexpr const char* kListed =
    "const line = [...document.querySelectorAll('.mv-documents__line')]"
    "  .find(p => p.textContent.includes('handbuch.pdf'));"
    "return { progress: !!document.querySelector('.mv-documents__progress'),"
    "         listed: !!line && line.textContent.includes('ist gespeichert (4,0 MB)'),"
    "         failed: line && line.classList.contains('mv-alert') ? line.textContent : null }";

// The peak resident memory, in MiB, of the driven program: the descendant of the driver that
// runs the profile's program.
long program_peak_mib(const DesktopSession& session) {
  long peak = -1;
  for (const int pid : session.descendants_running(session.profile().program())) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmHWM:")) {
        peak = std::max(peak, std::stol(line.substr(6)) / 1024);
      }
    }
  }
  return peak;
}

TEST(DesktopWindowDocuments, APdfOfMegabytesIsListedWhileTheWindowKeepsAnswering) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  // The engine here keeps no paint timing: the first paint is taken as the moment the splash
  // stands in the page, counted from the start request.
  const auto asked = Clock::now();
  session.open_window({});
  if (session.wait_for("return !!document.querySelector('.mv-splash, [aria-label=\"Weiter zu "
                       "Mirevast\"]')",
                       true, 30s)) {
    std::cout << "figure: first paint (the splash) "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()
              << " ms after the window was asked for\n";
  }

  ASSERT_TRUE(pass_first_start(session, "#/brain?tab=documents"));
  ASSERT_TRUE(
      session.wait_for("return !!document.querySelector('.mv-documents input[type=file]')", true));

  const auto started = Clock::now();
  session.execute(kChooseLargePdf);
  auto longest_answer = Clock::duration::zero();
  bool progress_seen = false;
  Json state;
  while (Clock::now() - started < 3min) {
    const auto asked_at = Clock::now();
    state = session.execute(kListed);
    longest_answer = std::max(longest_answer, Clock::now() - asked_at);
    progress_seen = progress_seen || state.value("progress", false);
    if (state.value("listed", false) || state["failed"].is_string()) {
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  const auto to_listed = Clock::now() - started;
  ASSERT_TRUE(state.value("listed", false)) << state.dump();
  EXPECT_TRUE(progress_seen);
  const auto ms = [](Clock::duration span) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  };
  const Json page_pause = session.execute("return window.timerWatch.longest");
  std::cout << "figure: 4 MB PDF listed after " << ms(to_listed) << " ms; longest answer of the "
            << "window " << ms(longest_answer) << " ms; longest pause of the page's timer "
            << page_pause.dump() << " ms; program's peak resident memory "
            << program_peak_mib(session) << " MiB\n";
  // A window that parses the upload on its main loop does not answer for seconds.
  EXPECT_LT(ms(longest_answer), 3000);
  session.save_screenshot(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) /
                          "../../../test-artifacts" / "documents-window.png");
}

}  // namespace
}  // namespace mirevast::testing
