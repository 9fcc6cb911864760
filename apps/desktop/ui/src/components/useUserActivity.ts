import { useEffect, useState } from "react";

export const activeForMs = 10_000;

const inputEvents = ["pointermove", "pointerdown", "keydown", "wheel", "touchstart"] as const;

// Whether the user did something within the last ten seconds: what decides whether a scene
// animates. The answer changes only at the edges, so moving the pointer re-renders nothing.
export function useUserActivity(): boolean {
  const [active, setActive] = useState(true);
  useEffect(() => {
    let timer = setTimeout(() => setActive(false), activeForMs);
    const touched = () => {
      clearTimeout(timer);
      setActive(true);
      timer = setTimeout(() => setActive(false), activeForMs);
    };
    for (const name of inputEvents) window.addEventListener(name, touched, { passive: true });
    return () => {
      clearTimeout(timer);
      for (const name of inputEvents) window.removeEventListener(name, touched);
    };
  }, []);
  return active;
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
