import { useSyncExternalStore } from "react";

// Whether a layer stands over the whole page (a modal dialog, the AI-setup wizard, the tour, the
// welcome splash): what lies behind it is not seen, so its 3D scenes draw nothing meanwhile.
// Every modal layer marks itself `aria-modal`, and a covering layer that is no dialog carries
// `data-covers-page`, so one watch over the document sees them all, however they are made.

const modalSelector = '[aria-modal="true"], [data-covers-page]';
const listeners = new Set<() => void>();
let observer: MutationObserver | null = null;
let covered = false;

const findModal = () => document.querySelector(modalSelector) !== null;

function check() {
  const now = findModal();
  if (now === covered) return;
  covered = now;
  listeners.forEach((listener) => listener());
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (!observer) {
    observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["aria-modal", "data-covers-page"] });
    covered = findModal();
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size > 0 || !observer) return;
    observer.disconnect();
    observer = null;
  };
}

const snapshot = () => (observer ? covered : findModal());

// The same answer outside React, for an input handler that must not re-render what is covered.
export const isPageCovered = snapshot;

export function usePageCovered(): boolean {
  return useSyncExternalStore(subscribe, snapshot);
}
