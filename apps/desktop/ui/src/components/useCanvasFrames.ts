import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { scheduleFrames } from "./frameSchedule";
import { prefersReducedMotion } from "./reducedMotion";
import { useInViewport } from "./useInViewport";
import { activeForMs, useUserActivity } from "./useUserActivity";

// One frame of a 2D canvas in CSS pixels. `clock` runs the decorative motion (drift, running
// dots) and stands still under reduced motion; `now` times the eases, which run either way.
export interface CanvasFrame {
  context: CanvasRenderingContext2D;
  width: number;
  height: number;
  clock: number;
  now: number;
}

// Answers true while something still eases towards its place and needs the next frame.
export type PaintCanvas = (frame: CanvasFrame) => boolean;


// The frame rule of the page's 2D canvases: frames come only while the document is visible, the
// canvas is near the viewport and the user did something in the last second (or `wake` was
// called: a load, a selection), and while an ease runs. Then one still frame, and no
// animation frame is asked for until the next input. A new `paint` (new data, a hover) draws
// at once. `size` comes from `useCanvasSize`, which the drawing's layout reads too. `fps`
// counts the frames drawn in the last second: 0 at rest; `rate` caps the frames a second.
export function useCanvasFrames(canvasRef: RefObject<HTMLCanvasElement | null>, size: CanvasSize, paint: PaintCanvas, rate = 60) {
  const near = useInViewport(canvasRef);
  const userActive = useUserActivity();
  const [woken, setWoken] = useState(0);
  const [wokenActive, setWokenActive] = useState(false);
  const [fps, setFps] = useState(0);
  const [reduced] = useState(prefersReducedMotion);
  const drawn = useRef(0);
  const clock = useRef({ origin: 0, frozenAt: 0 });
  const animate = userActive || wokenActive;

  const wake = useCallback(() => setWoken((value) => value + 1), []);

  useEffect(() => {
    if (woken === 0) return;
    setWokenActive(true);
    const timer = setTimeout(() => setWokenActive(false), activeForMs);
    return () => clearTimeout(timer);
  }, [woken]);

  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext("2d");
    if (!canvas || !context || !near || size.width === 0 || size.height === 0) return;
    const ratio = Math.min(2, Math.max(1, window.devicePixelRatio || 1));
    canvas.width = Math.round(size.width * ratio);
    canvas.height = Math.round(size.height * ratio);
    const moving = animate && !reduced;
    const frames = scheduleFrames((now) => {
      if (clock.current.origin === 0) clock.current.origin = now - clock.current.frozenAt * 1000;
      const seconds = moving ? (now - clock.current.origin) / 1000 : clock.current.frozenAt;
      clock.current.frozenAt = seconds;
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      context.clearRect(0, 0, size.width, size.height);
      const easing = paint({ context, width: size.width, height: size.height, clock: reduced ? 0 : seconds, now });
      drawn.current += 1;
      return moving || easing ? rate : 0;
    });
    return () => {
      frames.stop();
      // The clock resumes where it stood when the canvas next moves.
      clock.current.origin = 0;
    };
  }, [canvasRef, paint, near, size.width, size.height, animate, reduced, rate]);

  useEffect(() => {
    if (!animate || !near) {
      setFps(0);
      return;
    }
    drawn.current = 0;
    // Counted in half seconds, so that the second of motion one input gives shows its rate
    // before it ends.
    let earlierHalf = 0;
    const timer = setInterval(() => {
      setFps(earlierHalf + drawn.current);
      earlierHalf = drawn.current;
      drawn.current = 0;
    }, 500);
    return () => clearInterval(timer);
  }, [animate, near]);

  return { wake, fps };
}

export interface CanvasSize {
  width: number;
  height: number;
}

// The canvas's size in CSS pixels as the style sheet lays it out, followed through resizes.
export function useCanvasSize(canvasRef: RefObject<HTMLCanvasElement | null>): CanvasSize {
  const [size, setSize] = useState<CanvasSize>({ width: 0, height: 0 });
  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const measure = () =>
      setSize((shown) =>
        shown.width === canvas.clientWidth && shown.height === canvas.clientHeight ? shown : { width: canvas.clientWidth, height: canvas.clientHeight },
      );
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(canvas);
    return () => observer.disconnect();
  }, [canvasRef]);
  return size;
}
