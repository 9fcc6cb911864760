import { afterEach, describe, expect, it } from "vitest";
import { takeServeToken } from "./serveToken";

afterEach(() => {
  sessionStorage.clear();
  window.history.replaceState(null, "", "/");
});

describe("takeServeToken", () => {
  it("takes the token out of the address and keeps it for the run", () => {
    window.history.replaceState(null, "", "/#token=ab12");
    expect(takeServeToken()).toBe("ab12");
    expect(window.location.hash).toBe("");
    expect(window.location.href).not.toContain("ab12");
    window.history.replaceState(null, "", "/#/settings");
    expect(takeServeToken()).toBe("ab12");
    expect(window.location.hash).toBe("#/settings");
  });

  it("has none without a token", () => {
    window.history.replaceState(null, "", "/#/");
    expect(takeServeToken()).toBeNull();
  });
});
