import { render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { judgedFrames } from "../crystal/frameBudget";
import { DemandDriver } from "./DemandDriver";

const invalidate = vi.fn();
vi.mock("@react-three/fiber", () => ({
  useThree: (select: (state: { invalidate: () => void }) => unknown) => select({ invalidate }),
}));

// The display's frames, run by hand at a chosen pace.
let waiting: FrameRequestCallback[] = [];
let now = 0;
function runFrames(count: number, everyMs: number) {
  for (let k = 0; k < count; k += 1) {
    now += everyMs;
    const due = waiting;
    waiting = [];
    for (const callback of due) callback(now);
  }
}

beforeEach(() => {
  invalidate.mockClear();
  waiting = [];
  now = 0;
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => waiting.push(callback));
  vi.stubGlobal("cancelAnimationFrame", () => undefined);
});
afterEach(() => vi.unstubAllGlobals());

describe("the demand driver", () => {
  it.each([
    ["a view that judges its pace stops on slow frames", true, 100, false],
    ["a view that judges its pace goes on at 60 frames a second", true, 1000 / 60, true],
    ["a picture being taken goes on however slow the frames", false, 100, true],
  ])("%s", (_, judges, everyMs, drawsOn) => {
    const cannotKeepUp = vi.fn();
    render(<DemandDriver animate onCannotKeepUp={judges ? cannotKeepUp : undefined} />);
    runFrames(judgedFrames + 10, everyMs);
    invalidate.mockClear();
    runFrames(5, everyMs);
    expect(invalidate.mock.calls.length > 0).toBe(drawsOn);
    expect(cannotKeepUp).toHaveBeenCalledTimes(judges && !drawsOn ? 1 : 0);
  });
});
