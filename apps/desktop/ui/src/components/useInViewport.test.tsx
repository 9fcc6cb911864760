import { act, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useMayHold } from "./useInViewport";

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
  const seen = { held: false };
  function Box() {
    const box = useRef<HTMLDivElement>(null);
    seen.held = useMayHold(box);
    return <div ref={box} />;
  }
  render(<Box />);
  return seen;
}

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe("a box that may hold a WebGL context", () => {
  it("holds nothing while it only passes by, holds once it stays, and gives it up a moment after it leaves", () => {
    vi.useFakeTimers();
    const observer = stubObserver();
    const seen = mount();
    expect(seen.held).toBe(false);
    observer.near(true);
    wait(300);
    observer.near(false);
    wait(1000);
    expect(seen.held).toBe(false);
    observer.near(true);
    wait(400);
    expect(seen.held).toBe(true);
    // A short scroll away and back keeps what is held.
    observer.near(false);
    wait(200);
    observer.near(true);
    wait(1000);
    expect(seen.held).toBe(true);
    observer.near(false);
    wait(400);
    expect(seen.held).toBe(false);
    observer.near(true);
    wait(400);
    expect(seen.held).toBe(true);
  });

  it("gives it up while the document is hidden", () => {
    vi.useFakeTimers();
    const observer = stubObserver();
    const seen = mount();
    observer.near(true);
    wait(400);
    const hidden = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(seen.held).toBe(false);
    hidden.mockRestore();
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(seen.held).toBe(true);
  });

  it("holds at once where the browser cannot tell", () => {
    vi.stubGlobal("IntersectionObserver", undefined);
    expect(mount().held).toBe(true);
  });
});
