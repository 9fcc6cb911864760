import { useEffect, useState } from "react";
import { isPageCovered, usePageCovered } from "./pageCovered";

// How long an input counts as the user at work in the window: the scenes move with the user's
// hand and stand still a second after it rests. A window drawn on the processor pays for each of
// their frames with a repaint of the page beneath them.
export const activeForMs = 1_000;

const inputEvents = ["pointermove", "pointerdown", "keydown", "wheel", "touchstart"] as const;

// When the user last did something, for the views mounted after it: a page that opens by itself
// (a reload, a route the program chose) finds the user away and opens still.
let lastInputAt = Number.NEGATIVE_INFINITY;
if (typeof window !== "undefined") {
  for (const name of inputEvents) window.addEventListener(name, () => (lastInputAt = Date.now()), { passive: true, capture: true });
}

const msSinceInput = () => Date.now() - lastInputAt;

// Whether the user did something within the last second on the page as it is seen: what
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

// The scene keeps animating for as long after `busy` (a voice turn, a pulse) ends.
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
