import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { activeForMs, useUserActivity } from "./useUserActivity";

afterEach(() => {
  vi.useRealTimers();
  document.body.replaceChildren();
});

// Mutation records are delivered as a microtask: let them arrive.
const settle = () => act(() => Promise.resolve());

describe("the user's activity", () => {
  it("counts no input under the tour, not even with a render, and counts it again once it closes", async () => {
    const seen = { active: false, renders: 0 };
    function Scene() {
      seen.active = useUserActivity();
      seen.renders += 1;
      return null;
    }
    const tour = document.createElement("div");
    tour.setAttribute("aria-modal", "true");
    document.body.append(tour);
    render(<Scene />);
    await settle();
    const renders = seen.renders;
    act(() => void window.dispatchEvent(new Event("pointermove")));
    expect(seen.active).toBe(false);
    expect(seen.renders).toBe(renders);

    tour.remove();
    await settle();
    act(() => void window.dispatchEvent(new Event("pointermove")));
    expect(seen.active).toBe(true);
  });

  it("counts the user away a second after the last input, however long the input went on", () => {
    vi.useFakeTimers();
    const seen = { active: false };
    function Scene() {
      seen.active = useUserActivity();
      return null;
    }
    render(<Scene />);
    for (let move = 0; move < 20; move += 1) {
      act(() => void window.dispatchEvent(new Event("pointermove")));
      act(() => void vi.advanceTimersByTime(200));
      expect(seen.active).toBe(true);
    }
    act(() => void vi.advanceTimersByTime(activeForMs - 200 - 1));
    expect(seen.active).toBe(true);
    act(() => void vi.advanceTimersByTime(2));
    expect(seen.active).toBe(false);
  });
});
