import { act, fireEvent, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useCanvasFrames, useCanvasSize, type PaintCanvas } from "./useCanvasFrames";
import { activeForMs } from "./useUserActivity";

function Canvas({ paint, onFps }: { paint: PaintCanvas; onFps?: (fps: number) => void }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const { fps } = useCanvasFrames(ref, useCanvasSize(ref), paint);
  onFps?.(fps);
  return <canvas ref={ref} />;
}

const fakeContext = { setTransform: () => {}, clearRect: () => {} };

describe("useCanvasFrames", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(fakeContext as unknown as CanvasRenderingContext2D);
    vi.spyOn(HTMLCanvasElement.prototype, "clientWidth", "get").mockReturnValue(300);
    vi.spyOn(HTMLCanvasElement.prototype, "clientHeight", "get").mockReturnValue(200);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

  it("draws while the user is active, then one still frame and nothing until the next input", () => {
    const paint = vi.fn<PaintCanvas>(() => false);
    let shown = -1;
    fireEvent.pointerMove(window);
    render(<Canvas paint={paint} onFps={(fps) => (shown = fps)} />);
    // The hand on the pointer, a move every 200 ms for two seconds.
    for (let at = 0; at < 2000; at += 200) {
      fireEvent.pointerMove(window);
      advance(200);
    }
    expect(paint.mock.calls.length).toBeGreaterThan(60);
    expect(shown).toBeGreaterThan(30);
    advance(activeForMs);
    // React applies the change to idle when the timers hand back; the still frame follows.
    advance(100);
    const atRest = paint.mock.calls.length;
    const frame = vi.spyOn(globalThis, "requestAnimationFrame");
    advance(5000);
    expect(paint.mock.calls.length).toBe(atRest);
    expect(frame).not.toHaveBeenCalled();
    expect(shown).toBe(0);
    // The still frame shows the motion where it stood.
    const still = paint.mock.calls.at(-1)![0].clock;
    expect(still).toBeGreaterThan(2);
    act(() => void fireEvent.pointerMove(window));
    advance(500);
    expect(paint.mock.calls.length).toBeGreaterThan(atRest + 10);
    // One input's second of motion shows its rate while it lasts.
    expect(shown).toBeGreaterThan(0);
    expect(paint.mock.calls.at(-1)![0].clock).toBeLessThan(still + 1);
  });

  it("keeps drawing while an ease runs after the user went idle, and stops once it settled", () => {
    let easing = true;
    const paint = vi.fn<PaintCanvas>(() => easing);
    render(<Canvas paint={paint} />);
    advance(12_000);
    const whileEasing = paint.mock.calls.length;
    advance(1000);
    expect(paint.mock.calls.length).toBeGreaterThan(whileEasing + 30);
    easing = false;
    advance(100);
    const settled = paint.mock.calls.length;
    advance(3000);
    expect(paint.mock.calls.length).toBe(settled);
  });

  it("draws nothing while the document is hidden", () => {
    const paint = vi.fn<PaintCanvas>(() => false);
    const hidden = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    render(<Canvas paint={paint} />);
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    const before = paint.mock.calls.length;
    advance(2000);
    expect(paint.mock.calls.length).toBe(before);
    hidden.mockReturnValue("visible");
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    advance(500);
    expect(paint.mock.calls.length).toBeGreaterThan(before);
  });
});
