import { describe, expect, it } from "vitest";
import { buildOrbModel, particleCount } from "./orbModel";

describe("the orb's particles", () => {
  it("are the same for the same seed and differ between accents", () => {
    expect(buildOrbModel(180, "voice")).toEqual(buildOrbModel(180, "voice"));
    expect(buildOrbModel(180, "voice").particles).not.toEqual(buildOrbModel(180, "banking").particles);
  });

  it.each([
    [179, 120],
    [180, 200],
    [260, 300],
    [440, 380],
  ])("an orb of %i px has %i particles", (size, count) => {
    expect(particleCount(size)).toBe(count);
    expect(buildOrbModel(size, "voice").particles).toHaveLength(count);
  });
});
