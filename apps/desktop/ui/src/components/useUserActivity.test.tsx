import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useUserActivity } from "./useUserActivity";

afterEach(() => document.body.replaceChildren());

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
});
