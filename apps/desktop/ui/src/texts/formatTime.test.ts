import { afterEach, describe, expect, it } from "vitest";
import { formatGermanTime } from "./formatTime";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("German dates", () => {
  it.each([["UTC"], ["America/New_York"], ["Pacific/Kiritimati"]])("keep a calendar day the same day in %s", (tz) => {
    process.env.TZ = tz;
    expect(formatGermanTime("2026-11-03", false)).toBe("03.11.2026");
  });

  it("shows a stored UTC time in the user's zone", () => {
    process.env.TZ = "Europe/Berlin";
    expect(formatGermanTime("2026-12-28 09:56:00")).toBe("28.12.2026, 10:56");
    expect(formatGermanTime("kaputt", true, "—")).toBe("—");
  });
});
