// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { scheduleFrames } from "./frameSchedule";

describe("scheduleFrames", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] }));
  afterEach(() => vi.useRealTimers());

  // Frames drawn in one second at a rate the drawing keeps asking for.
  const framesInASecond = (rate: number) => {
    let drawn = 0;
    const frames = scheduleFrames(() => {
      drawn += 1;
      return rate;
    });
    vi.advanceTimersByTime(1000);
    frames.stop();
    return drawn;
  };

  it.each([
    [60, 58, 62],
    [10, 9, 11],
    [4, 4, 5],
  ])("at %i frames a second draws about that many", (rate, least, most) => {
    const drawn = framesInASecond(rate);
    expect(drawn).toBeGreaterThanOrEqual(least);
    expect(drawn).toBeLessThanOrEqual(most);
  });

  it("asks for no display frame between two slow frames", () => {
    const frame = vi.spyOn(globalThis, "requestAnimationFrame");
    framesInASecond(4);
    expect(frame.mock.calls.length).toBeLessThanOrEqual(10);
  });

  it("stops at rate 0 until woken, then draws at the next frame with the time that passed", () => {
    const calls: number[] = [];
    const frames = scheduleFrames((_now, dt) => {
      calls.push(dt);
      return 0;
    });
    vi.advanceTimersByTime(500);
    expect(calls).toEqual([0]);
    frames.wake();
    vi.advanceTimersByTime(20);
    expect(calls).toHaveLength(2);
    expect(calls[1]).toBeGreaterThan(0.49);
    frames.stop();
    frames.wake();
    vi.advanceTimersByTime(100);
    expect(calls).toHaveLength(2);
  });

  it("wakes a slow schedule at once", () => {
    let drawn = 0;
    const frames = scheduleFrames(() => {
      drawn += 1;
      return 1;
    });
    vi.advanceTimersByTime(20);
    expect(drawn).toBe(1);
    frames.wake();
    vi.advanceTimersByTime(20);
    expect(drawn).toBe(2);
    frames.stop();
  });

  it("woken with a rate, draws no more often than that however often it is woken", () => {
    let drawn = 0;
    const frames = scheduleFrames(() => {
      drawn += 1;
      return 10;
    });
    for (let ms = 0; ms < 1000; ms += 20) {
      frames.wake(10);
      vi.advanceTimersByTime(20);
    }
    frames.stop();
    expect(drawn).toBeGreaterThanOrEqual(9);
    expect(drawn).toBeLessThanOrEqual(11);
  });
});
