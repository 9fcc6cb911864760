// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { WizardOrb } from "./WizardOrb";

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] }));
afterEach(() => vi.useRealTimers());

const degrees = (text: string | null | undefined) => Number(/(-?[\d.]+)deg/.exec(text ?? "")?.[1]);
// How far apart two angles lie on the circle, in degrees.
const apart = (a: number, b: number) => Math.abs(((((a - b) % 360) + 540) % 360) - 180);

// The orb after `seconds`, and how many frames it drew on the way.
function turned(fast: boolean, seconds: number) {
  const { container } = render(<WizardOrb intensity={0.34} fast={fast} />);
  const outer = container.querySelector<HTMLElement>(".mv-wizard-orb__ring--outer")!;
  let frames = 0;
  let seen = "";
  for (let ms = 0; ms < seconds * 1000; ms += 10) {
    vi.advanceTimersByTime(10);
    const angle = outer.style.getPropertyValue("--mv-ring-angle");
    if (angle !== seen) frames += 1;
    seen = angle;
  }
  return {
    outer: degrees(seen),
    inner: degrees(container.querySelector<HTMLElement>(".mv-wizard-orb__ring--inner")!.style.getPropertyValue("--mv-ring-angle")),
    firstParticle: degrees(container.querySelector<HTMLElement>(".mv-wizard-orb__particle")!.style.transform),
    frames,
  };
}

describe("the wizard's orb", () => {
  // 18 s, 26 s and 22 s a turn, twice as fast on the voice step; a few frames a second either way.
  it.each([
    { fast: false, outer: 180, inner: -124.6, particle: 18 + 147.3, most: 5 },
    { fast: true, outer: 360, inner: -249.2, particle: 18 + 294.5, most: 10 },
  ])("turns at its pace, at most $most frames a second (voice step: $fast)", ({ fast, outer, inner, particle, most }) => {
    const orb = turned(fast, 9);
    expect(apart(orb.outer, outer)).toBeLessThan(5);
    expect(apart(orb.inner, inner)).toBeLessThan(5);
    expect(apart(orb.firstParticle, particle)).toBeLessThan(5);
    expect(orb.frames).toBeGreaterThan(9 * most * 0.8);
    expect(orb.frames).toBeLessThanOrEqual(9 * most + 1);
  });

  it("stands still when the system asks for reduced motion", () => {
    vi.spyOn(window, "matchMedia").mockImplementation((query) => ({ matches: query.includes("reduce") }) as MediaQueryList);
    expect(turned(false, 3).frames).toBe(0);
  });
});
