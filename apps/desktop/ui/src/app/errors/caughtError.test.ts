import { describe, expect, it } from "vitest";
import { describeCaughtError } from "./caughtError";

describe("describeCaughtError", () => {
  it("keeps the first 24 lines of the stack and the component stack together", () => {
    const error = new Error("kaputt");
    error.stack = ["Error: kaputt", ...Array.from({ length: 100 }, (_, i) => `    at f${i}`)].join("\n");
    const { message, stack } = describeCaughtError(error, "\n    in Page\n    in RouteFrame");
    expect(message).toBe("Error: kaputt");
    expect(stack.split("\n")).toHaveLength(24);
    expect(stack.split("\n")[23]).toBe("    at f22");
  });

  it("uses name and message when there is no stack, then the component stack", () => {
    const error = new RangeError("zu groß");
    error.stack = "";
    expect(describeCaughtError(error, "\n    in Page").stack).toBe("RangeError: zu groß\n\n    in Page");
  });

  it("turns a thrown value into an error and redacts both parts", () => {
    const caught = describeCaughtError("an a@b.de: 1.234,56 €", null);
    expect(caught.message).toBe("Error: an [redacted:email]: [redacted:amount]");
    expect(caught.stack).not.toContain("a@b.de");
  });
});
