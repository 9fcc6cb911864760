import { act, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useHasComeNear } from "./useInViewport";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

// An observer the test moves: `near(true)` tells the watched box it came within the margin.
function stubObserver() {
  const watching: { report?: (near: boolean) => void } = {};
  vi.stubGlobal(
    "IntersectionObserver",
    class {
      constructor(callback: (entries: { isIntersecting: boolean }[]) => void) {
        watching.report = (near) => callback([{ isIntersecting: near }]);
      }
      observe() {}
      disconnect() {
        watching.report = undefined;
      }
    },
  );
  return { near: (near: boolean) => act(() => watching.report?.(near)), watching };
}

function mount() {
  const seen = { came: false };
  function Box() {
    const box = useRef<HTMLDivElement>(null);
    seen.came = useHasComeNear(box);
    return <div ref={box} />;
  }
  render(<Box />);
  return seen;
}

describe("a box that comes near the viewport", () => {
  it("makes nothing while it only passes by, and is made for good once it stays", () => {
    vi.useFakeTimers();
    const observer = stubObserver();
    const seen = mount();
    expect(seen.came).toBe(false);
    observer.near(true);
    act(() => void vi.advanceTimersByTime(300));
    observer.near(false);
    act(() => void vi.advanceTimersByTime(1000));
    expect(seen.came).toBe(false);
    observer.near(true);
    act(() => void vi.advanceTimersByTime(400));
    expect(seen.came).toBe(true);
    // Made once: nothing is watched any more, and leaving takes nothing back.
    expect(observer.watching.report).toBeUndefined();
    expect(seen.came).toBe(true);
  });

  it("is made at once where the browser cannot tell", () => {
    vi.stubGlobal("IntersectionObserver", undefined);
    expect(mount().came).toBe(true);
  });
});
