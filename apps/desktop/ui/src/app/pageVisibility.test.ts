// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { followPageVisibility, pageHiddenAttribute } from "./pageVisibility";

const setVisibility = (state: DocumentVisibilityState) => {
  vi.spyOn(document, "visibilityState", "get").mockReturnValue(state);
  document.dispatchEvent(new Event("visibilitychange"));
};

describe("followPageVisibility", () => {
  afterEach(() => vi.restoreAllMocks());

  it("marks the root while the view is hidden and clears it when it shows again", () => {
    const stop = followPageVisibility();
    const marked = () => document.documentElement.hasAttribute(pageHiddenAttribute);
    expect(marked()).toBe(false);
    setVisibility("hidden");
    expect(marked()).toBe(true);
    setVisibility("visible");
    expect(marked()).toBe(false);
    stop();
    setVisibility("hidden");
    expect(marked()).toBe(false);
  });
});
