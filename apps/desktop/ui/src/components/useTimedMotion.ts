import { useEffect, useRef } from "react";
import { scheduleFrames } from "./frameSchedule";

// A decorative motion the page draws itself at the rate it needs (`framesFor`), never at the
// display's: `draw` gets the frame's time and the seconds since the frame before (0 for the
// first), and writes the styles it moves. While `running` is false nothing is drawn and the
// last frame stands.
export function useTimedMotion(draw: (seconds: number, dtSeconds: number) => void, rate: number, running: boolean): void {
  const latest = useRef(draw);
  latest.current = draw;
  useEffect(() => {
    if (!running || rate <= 0) return;
    const frames = scheduleFrames((now, dt) => {
      latest.current(now / 1000, dt);
      return rate;
    });
    return () => frames.stop();
  }, [rate, running]);
}
