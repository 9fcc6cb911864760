import { useEffect, useState, type RefObject } from "react";

const marginPx = 200;
const settleMs = 400;

// Calls `onNear` with whether the element is within the margin of the viewport, each time that
// changes; the returned function stops watching. The pages scroll inside the frame, whose clip
// would take the margin back, so the margin holds for scrolling boxes too where the browser can.
function watchNear(element: Element, onNear: (near: boolean) => void): () => void {
  const margin: IntersectionObserverInit & { scrollMargin: string } = { rootMargin: `${marginPx}px`, scrollMargin: `${marginPx}px` };
  const observer = new IntersectionObserver((entries) => onNear(entries[entries.length - 1].isIntersecting), margin);
  observer.observe(element);
  return () => observer.disconnect();
}

const canWatch = () => typeof IntersectionObserver !== "undefined";

// Canvases draw only while this is true; where the browser cannot tell, they keep drawing.
export function useInViewport(ref: RefObject<Element | null>): boolean {
  const [near, setNear] = useState(true);
  const [visible, setVisible] = useState(() => document.visibilityState !== "hidden");

  useEffect(() => {
    const element = ref.current;
    if (!element || !canWatch()) return;
    return watchNear(element, setNear);
  }, [ref]);

  useEffect(() => {
    const onChange = () => setVisible(document.visibilityState !== "hidden");
    document.addEventListener("visibilitychange", onChange);
    return () => document.removeEventListener("visibilitychange", onChange);
  }, []);

  return near && visible;
}

// True from the first time the element has stayed within the same margin for a moment, and for
// good: what is costly to make (a WebGL context) is made only once it may be seen, and then kept.
// A box that only passes by (a page still taking its shape as its answers arrive, a fast scroll)
// makes nothing. Where the browser cannot tell, at once.
export function useHasComeNear(ref: RefObject<Element | null>): boolean {
  const [came, setCame] = useState(() => !canWatch());

  useEffect(() => {
    const element = ref.current;
    if (came || !element) return;
    let settling: ReturnType<typeof setTimeout> | undefined;
    const stop = watchNear(element, (near) => {
      clearTimeout(settling);
      if (near) settling = setTimeout(() => setCame(true), settleMs);
    });
    return () => {
      clearTimeout(settling);
      stop();
    };
  }, [ref, came]);

  return came;
}
