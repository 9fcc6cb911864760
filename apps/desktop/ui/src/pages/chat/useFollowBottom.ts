import { useEffect, useRef, type DependencyList } from "react";

const nearBottomPx = 48;

// Keeps a scrolling column at its end after every change while the user was near the end;
// scrolling up stops the following until the user scrolls back down.
export function useFollowBottom<T extends HTMLElement>(changes: DependencyList) {
  const ref = useRef<T>(null);
  const following = useRef(true);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const onScroll = () => {
      following.current = element.scrollHeight - element.scrollTop - element.clientHeight <= nearBottomPx;
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    // A smaller window or a panel beside it shortens the column: the end stays in view.
    const resized =
      typeof ResizeObserver === "function"
        ? new ResizeObserver(() => {
            if (following.current) element.scrollTop = element.scrollHeight;
          })
        : null;
    resized?.observe(element);
    return () => {
      element.removeEventListener("scroll", onScroll);
      resized?.disconnect();
    };
  }, []);
  useEffect(() => {
    const element = ref.current;
    if (element && following.current) element.scrollTop = element.scrollHeight;
  }, changes);
  return ref;
}
