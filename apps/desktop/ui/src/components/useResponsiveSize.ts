import { useEffect, useState } from "react";

export const responsiveSize = (min: number, max: number, fraction: number, width: number) =>
  Math.round(Math.min(max, Math.max(min, width * fraction)));

export function useResponsiveSize(min: number, max: number, fraction: number): number {
  const [size, setSize] = useState(() => responsiveSize(min, max, fraction, window.innerWidth));
  useEffect(() => {
    const onResize = () => setSize(responsiveSize(min, max, fraction, window.innerWidth));
    onResize();
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, [min, max, fraction]);
  return size;
}
