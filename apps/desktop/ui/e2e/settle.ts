import type { Page } from "playwright-core";

// When a page has settled: its commands answered, its entrance and transitions played out and
// its document unchanged for a moment. Waiting for that instead of a fixed time costs a quick
// page a fraction of it, and gives a slow machine all it needs.

interface Watched {
  pending: number;
  changedAt: number;
}

// Installed with `page.addInitScript` before the page loads: counts the commands in flight and
// notes when the document last changed.
export const watchSettling = () => {
  const watched: Watched = { pending: 0, changedAt: performance.now() };
  Object.assign(window, { watched });
  const send = window.fetch.bind(window);
  window.fetch = (input, init) => {
    const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
    if (!url.includes("/ipc/")) return send(input, init);
    watched.pending += 1;
    return send(input, init).finally(() => {
      watched.pending -= 1;
      watched.changedAt = performance.now();
    });
  };
  // A script that animates a decorative piece (the orb's glow, say) sets its style every frame;
  // that is motion, not the page changing.
  const decorative = (record: MutationRecord) =>
    record.attributeName === "style" && record.target instanceof Element && record.target.closest("[aria-hidden='true']") !== null;
  const observe = () =>
    new MutationObserver((records) => {
      if (!records.every(decorative)) watched.changedAt = performance.now();
    }).observe(document.documentElement, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
  if (document.documentElement) observe();
  else document.addEventListener("DOMContentLoaded", observe, { once: true });
};

// Resolves once the page has settled (see above) for `quietMs` counted from the call, so that
// what the caller just did (a click, a new hash, a new size) has had its moment to start; after
// `atMostMs` it goes on as it is, as a fixed wait of that length would have. Spinners and other
// endless animations do not count as movement.
export async function settled(page: Page, { quietMs = 300, atMostMs = 5000 } = {}): Promise<void> {
  await page.evaluate(() => {
    const watched = (window as unknown as { watched?: Watched }).watched;
    if (!watched) throw new Error("watchSettling was not installed before the page loaded");
    watched.changedAt = performance.now();
  });
  await page
    .waitForFunction(
      (quiet) => {
        const watched = (window as unknown as { watched: Watched }).watched;
        if (watched.pending > 0 || performance.now() - watched.changedAt < quiet) return false;
        return document.getAnimations().every((animation) => {
          if (animation.playState !== "running") return true;
          return animation.effect?.getComputedTiming().endTime === Infinity;
        });
      },
      quietMs,
      { timeout: atMostMs, polling: 50 },
    )
    .catch((error: Error) => {
      if (!error.name.includes("Timeout")) throw error;
    });
}
