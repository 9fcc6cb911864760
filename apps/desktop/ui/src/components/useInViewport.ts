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

// Whether the document is shown: a minimised window or a hidden view draws nothing.
function useDocumentVisible(): boolean {
  const [visible, setVisible] = useState(() => document.visibilityState !== "hidden");
  useEffect(() => {
    const onChange = () => setVisible(document.visibilityState !== "hidden");
    document.addEventListener("visibilitychange", onChange);
    return () => document.removeEventListener("visibilitychange", onChange);
  }, []);
  return visible;
}

// Canvases draw only while this is true; where the browser cannot tell, they keep drawing.
export function useInViewport(ref: RefObject<Element | null>): boolean {
  const [near, setNear] = useState(true);
  const visible = useDocumentVisible();

  useEffect(() => {
    const element = ref.current;
    if (!element || !canWatch()) return;
    return watchNear(element, setNear);
  }, [ref]);

  return near && visible;
}

// True while the element has stayed within the same margin for a moment and the document is
// visible: what is costly to hold (a WebGL context) is held only while it may be seen. A box
// that only passes by (a page still taking its shape as its answers arrive, a fast scroll)
// makes nothing, and one that leaves gives it up a moment later. Where the browser cannot tell,
// at once and for good.
export function useMayHold(ref: RefObject<Element | null>): boolean {
  const [near, setNear] = useState(() => !canWatch());
  const visible = useDocumentVisible();

  useEffect(() => {
    const element = ref.current;
    if (!element || !canWatch()) return;
    let settling: ReturnType<typeof setTimeout> | undefined;
    const stop = watchNear(element, (now) => {
      clearTimeout(settling);
      settling = setTimeout(() => setNear(now), settleMs);
    });
    return () => {
      clearTimeout(settling);
      stop();
    };
  }, [ref]);

  return near && visible;
}
