import { useThree } from "@react-three/fiber";
import { useEffect, useRef } from "react";
import { judgedFrames, keepsUp } from "../crystal/frameBudget";

// Asks for frames while animating, none once it stops: the last one stays as a still picture.
// A view whose frames cannot keep up stops asking for good; without `onCannotKeepUp` it asks on
// however slow they are (a still picture being taken needs its frames on any machine).
export function DemandDriver({ animate, onCannotKeepUp }: { animate: boolean; onCannotKeepUp?: () => void }) {
  const invalidate = useThree((state) => state.invalidate);
  const tooSlow = useRef(false);
  useEffect(() => {
    invalidate();
    if (!animate || tooSlow.current) return;
    let frame = 0;
    let last = 0;
    let previous = 0;
    const intervals: number[] = [];
    const tick = (now: number) => {
      if (previous > 0) intervals.push(now - previous);
      previous = now;
      if (intervals.length > judgedFrames) intervals.shift();
      if (onCannotKeepUp && !keepsUp(intervals)) {
        tooSlow.current = true;
        onCannotKeepUp();
        return;
      }
      if (now - last >= 1000 / 60 - 1) {
        last = now;
        invalidate();
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [animate, invalidate, onCannotKeepUp]);
  return null;
}

// The canvas's context events: a loss is kept from the browser's default handling (so the
// context may come back), and a returning context draws the scene again. A canvas already taken
// out of the page gave its context up on purpose: that is no loss.
export function watchContext(onLost: () => void, onRestored: () => void) {
  return ({ gl, invalidate }: { gl: { domElement: HTMLCanvasElement }; invalidate: () => void }) => {
    const canvas = gl.domElement;
    canvas.addEventListener("webglcontextlost", (event) => {
      event.preventDefault();
      if (canvas.isConnected) onLost();
    });
    canvas.addEventListener("webglcontextrestored", () => {
      onRestored();
      invalidate();
    });
  };
}
