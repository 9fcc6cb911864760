import { useLayoutEffect, useRef, useState } from "react";

// Whether a column's content, held in one box, is taller than the column, followed through
// resizes of either. The content box is measured by its own height: the column's scrollHeight
// would also count what the content paints outside itself (the orb's glow) and so call the
// column squeezed when everything fits.
export function useSqueezed<Column extends HTMLElement, Content extends HTMLElement>() {
  const column = useRef<Column>(null);
  const content = useRef<Content>(null);
  const [squeezed, setSqueezed] = useState(false);
  useLayoutEffect(() => {
    const outer = column.current;
    const inner = content.current;
    if (!outer || !inner || typeof ResizeObserver !== "function") return;
    // A pixel of slack: both heights may be fractional where they are equal.
    const measure = () => setSqueezed(inner.getBoundingClientRect().height > outer.clientHeight + 1);
    const observer = new ResizeObserver(measure);
    observer.observe(outer);
    observer.observe(inner);
    return () => observer.disconnect();
  }, []);
  return { column, content, squeezed };
}
