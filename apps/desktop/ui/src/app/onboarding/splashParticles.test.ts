import { describe, expect, it } from "vitest";
import { placeSplashPoints, splashFrameChanged, type SplashPoint } from "./splashParticles";

const size = { width: 1000, height: 600 };
const centre = { x: 500, y: 300 };
const points: SplashPoint[] = [
  { x: 1, y: 0, phase: 0 },
  { x: -0.3, y: 0.5, phase: 1 },
];
// Gathered from 0.85 × 3,300 / 1.6 ms on.
const gatheredAt = (3300 * 0.85) / 1.6;

describe("the splash's points", () => {
  it("stand scattered over the window at first and gathered round the orb later", () => {
    const first = placeSplashPoints(points, 0, centre, size);
    expect(first.dots[0]).toEqual({ x: 500 + 0.55 * 1000 + 0.16 * 600, y: 300 });
    expect(first).toMatchObject({ radius: 1.3, alpha: 0.15 });
    const gathered = placeSplashPoints(points, 2000, centre, size);
    expect(gathered.dots[0].x).toBeCloseTo(500 + 96 + 6 * Math.sin(1.2));
    expect(gathered.dots[1].y).toBeCloseTo(300 + 0.5 * 96 * 0.72 + 4 * Math.cos(1 + 1));
    expect(gathered.radius).toBeCloseTo(1.9);
    expect(gathered.alpha).toBeCloseTo(0.5);
  });

  it.each([
    ["the first frame", null, 0, true],
    ["the next frame while they gather", 1000, 1016, true],
    ["the next frame once gathered", gatheredAt + 100, gatheredAt + 116, false],
    ["a quarter second on once gathered", gatheredAt + 100, gatheredAt + 350, true],
  ])("are drawn again on %s: %s", (_, drawnAt, nextAt, changed) => {
    const drawn = drawnAt === null ? null : placeSplashPoints(points, drawnAt, centre, size);
    expect(splashFrameChanged(drawn, placeSplashPoints(points, nextAt, centre, size))).toBe(changed);
  });
});
