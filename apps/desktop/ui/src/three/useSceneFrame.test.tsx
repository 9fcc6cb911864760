import { act, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { activeForMs } from "../components/useUserActivity";
import { useSceneFrame, type SceneFrame } from "./useSceneFrame";

vi.mock("../components/crystal/webgl", () => ({ webglSupport: () => ({ available: true, software: true }), lostContextGraceMs: 5000 }));

afterEach(() => vi.useRealTimers());

function mount() {
  const seen: { frame: SceneFrame | null } = { frame: null };
  function View() {
    const box = useRef<HTMLDivElement>(null);
    seen.frame = useSceneFrame(box);
    return <div ref={box} />;
  }
  render(<View />);
  return seen;
}

describe("the 3D views' frame rule", () => {
  it("is awake within a second of the last input, one before it opened too, and wakes with the next", () => {
    vi.useFakeTimers();
    expect(mount().frame?.awake).toBe(false);
    window.dispatchEvent(new Event("pointermove"));
    act(() => void vi.advanceTimersByTime(activeForMs / 2));
    const seen = mount();
    expect(seen.frame?.awake).toBe(true);
    act(() => void vi.advanceTimersByTime(activeForMs / 2 + 1));
    expect(seen.frame?.awake).toBe(false);
    act(() => void window.dispatchEvent(new Event("pointermove")));
    expect(seen.frame?.awake).toBe(true);
  });

  it("sleeps while a modal layer covers the page, and keeps its context", async () => {
    window.dispatchEvent(new Event("pointermove"));
    const seen = mount();
    const dialog = document.createElement("div");
    dialog.setAttribute("aria-modal", "true");
    document.body.append(dialog);
    await act(() => Promise.resolve());
    expect(seen.frame).toMatchObject({ awake: false, held: true });
    dialog.remove();
    await act(() => Promise.resolve());
    expect(seen.frame?.awake).toBe(true);
  });

  it("gives way to the flat view when a lost context stays away five seconds, not when it returns", () => {
    vi.useFakeTimers();
    const seen = mount();
    act(() => seen.frame!.contextLost());
    act(() => void vi.advanceTimersByTime(3000));
    act(() => seen.frame!.contextRestored());
    act(() => void vi.advanceTimersByTime(5000));
    expect(seen.frame?.flat).toBe(false);
    act(() => seen.frame!.contextLost());
    act(() => void vi.advanceTimersByTime(5000));
    expect(seen.frame?.flat).toBe(true);
  });
});
