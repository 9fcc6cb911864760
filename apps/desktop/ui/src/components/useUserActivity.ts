import { useEffect, useState } from "react";
import { isPageCovered, usePageCovered } from "./pageCovered";

export const activeForMs = 10_000;

const inputEvents = ["pointermove", "pointerdown", "keydown", "wheel", "touchstart"] as const;

// When the user last did something, for the views mounted after it: a page that opens by itself
// (a reload, a route the program chose) finds the user away and opens still.
let lastInputAt = Number.NEGATIVE_INFINITY;
if (typeof window !== "undefined") {
  for (const name of inputEvents) window.addEventListener(name, () => (lastInputAt = Date.now()), { passive: true, capture: true });
}

const msSinceInput = () => Date.now() - lastInputAt;

// Whether the user did something within the last ten seconds on the page as it is seen: what
// decides whether a scene animates. Input under a dialog, the tour or the splash moves nothing
// behind it. The answer changes only at the edges, so moving the pointer re-renders nothing.
export function useUserActivity(): boolean {
  const covered = usePageCovered();
  const [active, setActive] = useState(() => msSinceInput() < activeForMs);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const awayAfter = (ms: number) => {
      clearTimeout(timer);
      timer = setTimeout(() => setActive(false), ms);
    };
    if (msSinceInput() < activeForMs) awayAfter(activeForMs - msSinceInput());
    else setActive(false);
    const touched = () => {
      // Not even a render for input under a covering layer: a render can ask a scene for a frame.
      if (isPageCovered()) return;
      setActive(true);
      awayAfter(activeForMs);
    };
    for (const name of inputEvents) window.addEventListener(name, touched, { passive: true });
    return () => {
      clearTimeout(timer);
      for (const name of inputEvents) window.removeEventListener(name, touched);
    };
  }, []);
  return active && !covered;
}

// The scene keeps animating for ten seconds after `busy` (a voice turn, a pulse) ends.
export function useActiveWhile(busy: boolean): boolean {
  const [lingering, setLingering] = useState(false);
  useEffect(() => {
    if (busy) {
      setLingering(true);
      return;
    }
    const timer = setTimeout(() => setLingering(false), activeForMs);
    return () => clearTimeout(timer);
  }, [busy]);
  return busy || lingering;
}
