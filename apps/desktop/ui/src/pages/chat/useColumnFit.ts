import { useLayoutEffect, useRef, useState } from "react";

export interface ColumnFit {
  // The column's inner width in whole pixels; unbounded until the column is laid out.
  width: number;
  // The height the part that gives way may take for the content to fit the column; unbounded
  // until laid out, and where the column's height follows its content (no max-height).
  height: number;
  // Whether the content is taller than the column.
  squeezed: boolean;
}

const unmeasured: ColumnFit = { width: Infinity, height: Infinity, squeezed: false };

// How a column's content, held in one box, fits the column, followed through resizes of either;
// one part of the content (`give`) can give way in height. The content box is measured by its
// own height: the column's scrollHeight would also count what the content paints outside itself
// (the orb's glow) and so call the column squeezed when everything fits.
export function useColumnFit<Column extends HTMLElement, Content extends HTMLElement, Give extends HTMLElement>() {
  const column = useRef<Column>(null);
  const content = useRef<Content>(null);
  const give = useRef<Give>(null);
  const [fit, setFit] = useState(unmeasured);
  useLayoutEffect(() => {
    const outer = column.current;
    const inner = content.current;
    const part = give.current;
    if (!outer || !inner || !part || typeof ResizeObserver !== "function") return;
    const measure = () => {
      const needed = inner.getBoundingClientRect().height;
      const width = outer.clientWidth || Infinity;
      const bounded = outer.clientHeight > 0 && getComputedStyle(outer).maxHeight !== "none";
      const height = bounded ? Math.floor(outer.clientHeight - (needed - part.getBoundingClientRect().height)) : Infinity;
      // A pixel of slack: both heights may be fractional where they are equal.
      const squeezed = needed > outer.clientHeight + 1;
      setFit((last) => (last.width === width && last.height === height && last.squeezed === squeezed ? last : { width, height, squeezed }));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(outer);
    observer.observe(inner);
    return () => observer.disconnect();
  }, []);
  return { column, content, give, ...fit };
}
