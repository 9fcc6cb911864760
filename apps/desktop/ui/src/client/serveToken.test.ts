// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { followServeToken, takeServeToken } from "./serveToken";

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

  it("takes a new token from a later navigation before the router reads the address", () => {
    const taken: string[] = [];
    followServeToken((token) => taken.push(token));
    const seenByRouter: string[] = [];
    window.addEventListener("popstate", () => seenByRouter.push(window.location.hash), { once: true });
    window.history.replaceState(null, "", "/#token=n3w");
    window.dispatchEvent(new PopStateEvent("popstate"));
    expect(taken).toEqual(["n3w"]);
    expect(seenByRouter).toEqual([""]);
    expect(sessionStorage.getItem("mirevast.serve-token")).toBe("n3w");
  });
});
