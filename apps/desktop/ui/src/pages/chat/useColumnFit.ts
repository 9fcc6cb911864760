import { useLayoutEffect, useRef, useState } from "react";

export interface ColumnFit {
  // The column's inner width in whole pixels; unbounded until the column is laid out.
  width: number;
  // Whether the content is taller than the column.
  squeezed: boolean;
}

const unmeasured: ColumnFit = { width: Infinity, squeezed: false };

// How a column's content, held in one box, fits the column, followed through resizes of either.
// The content box is measured by its own height: the column's scrollHeight would also count what
// the content paints outside itself (the orb's glow) and so call the column squeezed when
// everything fits.
export function useColumnFit<Column extends HTMLElement, Content extends HTMLElement>() {
  const column = useRef<Column>(null);
  const content = useRef<Content>(null);
  const [fit, setFit] = useState(unmeasured);
  useLayoutEffect(() => {
    const outer = column.current;
    const inner = content.current;
    if (!outer || !inner || typeof ResizeObserver !== "function") return;
    const measure = () => {
      const width = outer.clientWidth || Infinity;
      // A pixel of slack: both heights may be fractional where they are equal.
      const squeezed = inner.getBoundingClientRect().height > outer.clientHeight + 1;
      setFit((last) => (last.width === width && last.squeezed === squeezed ? last : { width, squeezed }));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(outer);
    observer.observe(inner);
    return () => observer.disconnect();
  }, []);
  return { column, content, ...fit };
}
