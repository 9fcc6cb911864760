import { describe, expect, it } from "vitest";
import { isIdentityComplete, isValidIdentityName, sanitizeIdentityText } from "./identity";
import type { AiIdentity } from "./types";

const complete: AiIdentity = {
  preferredAddress: "Jana",
  assistantName: "Lina",
  userGender: "female",
  voiceId: "female_1",
  setupCompleted: true,
  voiceSetupRequired: false,
};

describe("identity texts", () => {
  it("drop invisible characters, join words with one blank and cut to the limit", () => {
    expect(sanitizeIdentityText("  Lina \t  Maria\u200b ", 32)).toBe("Lina Maria");
    expect(sanitizeIdentityText("A\u2060\u202eB\u0007C", 32)).toBe("ABC");
    expect(sanitizeIdentityText("ÄÖÜäöüß".repeat(6), 32)).toHaveLength(32);
  });

  it("take a name of at least two characters once cleaned", () => {
    expect(isValidIdentityName("L  \u200d")).toBe(false);
    expect(isValidIdentityName("L\u200bi")).toBe(true);
    expect(isValidIdentityName("   ")).toBe(false);
  });

  it("count an identity complete only with setup done, a gender and one of the four voices", () => {
    expect(isIdentityComplete(complete)).toBe(true);
    expect(isIdentityComplete({ ...complete, voiceId: "" })).toBe(false);
    expect(isIdentityComplete({ ...complete, voiceSetupRequired: true })).toBe(false);
    expect(isIdentityComplete({ ...complete, userGender: "Female" })).toBe(false);
    expect(isIdentityComplete({ ...complete, setupCompleted: false })).toBe(false);
  });
});
