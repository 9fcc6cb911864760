import { describe, expect, it } from "vitest";
import { seededRandom } from "./seededRandom";
import { responsiveSize } from "./useResponsiveSize";

describe("responsiveSize", () => {
  it.each([
    [500, 190],
    [1000, 340],
    [1400, 440],
  ])("on a %i px window is %i", (width, size) => expect(responsiveSize(190, 440, 0.34, width)).toBe(size));
  it.each([
    [1280, 800, 320],
    [1920, 1080, 432],
    [1280, 400, 190],
    [800, 1200, 272],
  ])("on a %i×%i px window, with at most 40 %% of its height, is %i", (width, height, size) =>
    expect(responsiveSize(190, 440, 0.34, width, height, 0.4)).toBe(size),
  );
});

describe("seededRandom", () => {
  it("is Mulberry32", () => {
    const next = seededRandom(1);
    expect([next(), next(), next()]).toEqual([0.6270739405881613, 0.002735721180215478, 0.5274470399599522]);
    expect(seededRandom(42)()).toBe(0.6011037519201636);
  });
});
