import { useEffect, useState } from "react";

// A fraction of the window's width, kept between min and max; with a height fraction also no
// more than that share of the window's height, so that a wide but low window still fits it.
export const responsiveSize = (min: number, max: number, fraction: number, width: number, height = Infinity, heightFraction = 1) =>
  Math.round(Math.min(max, Math.max(min, Math.min(width * fraction, height * heightFraction))));

export function useResponsiveSize(min: number, max: number, fraction: number, heightFraction?: number): number {
  const [size, setSize] = useState(() => windowSize(min, max, fraction, heightFraction));
  useEffect(() => {
    const onResize = () => setSize(windowSize(min, max, fraction, heightFraction));
    onResize();
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, [min, max, fraction, heightFraction]);
  return size;
}

function windowSize(min: number, max: number, fraction: number, heightFraction: number | undefined): number {
  if (heightFraction === undefined) return responsiveSize(min, max, fraction, window.innerWidth);
  return responsiveSize(min, max, fraction, window.innerWidth, window.innerHeight, heightFraction);
}
