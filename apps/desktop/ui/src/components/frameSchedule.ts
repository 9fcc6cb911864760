// Draws frames at the rate the drawing asks for: at the display's pace while it asks for a high
// rate, through a timer when it asks for a low one, so that the page has nothing to render
// between two frames, and not at all after it asks for 0 until woken. `draw` gets the frame's
// time and the seconds since the frame before (0 for the first) and answers the rate it wants.
const slackMs = 1;
const timerFromMs = 20;

export interface FrameSchedule {
  // Something changed: draws at the next display frame, or, given the rate the drawing asks for
  // now, as soon as that rate allows after the last frame, so that a stream of changes (a
  // pointer's moves) draws no more often than the rate.
  wake(rate?: number): void;
  stop(): void;
}

export function scheduleFrames(draw: (now: number, dtSeconds: number) => number): FrameSchedule {
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let last: number | null = null;
  let interval = 0;
  let stopped = false;

  const request = () => {
    if (frame === 0 && !stopped) frame = requestAnimationFrame(tick);
  };
  const cancelTimer = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  const after = (ms: number) => {
    if (ms <= timerFromMs) {
      request();
      return;
    }
    timer = setTimeout(() => {
      timer = undefined;
      request();
    }, ms - timerFromMs / 2);
  };
  function tick(now: number) {
    frame = 0;
    if (last !== null && now - last < interval - slackMs) {
      after(interval - (now - last));
      return;
    }
    const dt = last === null ? 0 : (now - last) / 1000;
    last = now;
    const rate = draw(now, dt);
    if (rate <= 0) {
      interval = 0;
      return;
    }
    interval = 1000 / rate;
    after(interval);
  }

  request();
  return {
    wake(rate?: number) {
      cancelTimer();
      interval = rate !== undefined && rate > 0 ? 1000 / rate : 0;
      request();
    },
    stop() {
      stopped = true;
      cancelTimer();
      if (frame !== 0) cancelAnimationFrame(frame);
      frame = 0;
    },
  };
}

// The frames a second a motion needs whose fastest part covers `perSecond` (pixels, degrees): a
// frame each `step` of it, at least one a second and at most `most`. A slow decorative motion
// drawn at the display's full rate moves by a fraction of a pixel a frame, and a window drawn
// on the processor pays the whole page beneath it every frame.
export function framesFor(perSecond: number, step: number, most: number): number {
  return Math.max(1, Math.min(most, Math.ceil(perSecond / step)));
}
