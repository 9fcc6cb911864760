import { act, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHeroCanvas, type Draw } from "./heroCanvas";

function Hero({ draw }: { draw: Draw }) {
  const { containerRef, canvasRef } = useHeroCanvas(draw);
  return (
    <div ref={containerRef}>
      <canvas ref={canvasRef} />
    </div>
  );
}

const fakeContext = { setTransform: () => {}, clearRect: () => {} };

describe("useHeroCanvas", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(fakeContext as unknown as CanvasRenderingContext2D);
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(300);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(200);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

  it("drifts while the user is active, then rests on one frame and goes on where it stood", () => {
    const draw = vi.fn<Draw>(() => "drifting");
    fireEvent.pointerMove(window);
    render(<Hero draw={draw} />);
    advance(1000);
    expect(draw.mock.calls.length).toBeGreaterThanOrEqual(8);
    advance(9500);
    // React applies the change to idle when the timers hand back; the still frame follows.
    advance(100);
    const atRest = draw.mock.calls.length;
    const stood = draw.mock.calls.at(-1)![3];
    const frame = vi.spyOn(globalThis, "requestAnimationFrame");
    advance(10_000);
    expect(draw.mock.calls.length).toBe(atRest);
    expect(frame).not.toHaveBeenCalled();
    act(() => void fireEvent.pointerMove(window));
    advance(1000);
    expect(draw.mock.calls.length).toBeGreaterThan(atRest + 5);
    // No jump over the time it rested.
    expect(draw.mock.calls.at(-1)![3]).toBeLessThan(stood + 1.5);
  });

  it("lets a settling value finish while the user is away, then draws nothing", () => {
    let settling = true;
    const draw = vi.fn<Draw>(() => (settling ? "settling" : "still"));
    render(<Hero draw={draw} />);
    advance(12_000);
    const whileSettling = draw.mock.calls.length;
    advance(500);
    expect(draw.mock.calls.length).toBeGreaterThan(whileSettling + 20);
    settling = false;
    advance(100);
    const settled = draw.mock.calls.length;
    advance(5000);
    expect(draw.mock.calls.length).toBe(settled);
  });
});
