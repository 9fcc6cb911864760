import { describe, expect, it } from "vitest";
import { buildOrbModel, type OrbVisualState } from "./orbModel";
import { OrbAnimator, type OrbColours } from "./orbRenderer";

const colours: OrbColours = { magenta: [255, 0, 255], purple: [138, 0, 255], accent: [138, 0, 255], voidColour: [18, 0, 43] };

// A drawing context that accepts every call and draws nothing.
function blankContext(): CanvasRenderingContext2D {
  const gradient = { addColorStop: () => undefined };
  return new Proxy({} as CanvasRenderingContext2D, {
    get: (_target, name) => (name === "createRadialGradient" || name === "createLinearGradient" ? () => gradient : () => undefined),
    set: () => true,
  });
}

const size = 440;

// An orb that has been drawn for `seconds` at 60 frames a second, the user active unless told.
function animated(state: OrbVisualState, seconds: number, reducedMotion = false, from: OrbVisualState = state, drifting = true) {
  const animator = new OrbAnimator(buildOrbModel(size, "voice"), from, colours, reducedMotion);
  animator.setDrifting(drifting);
  animator.setState(state);
  const context = blankContext();
  for (let frame = 0; frame < seconds * 60; frame += 1) animator.frame(context, size, 1 / 60);
  return { animator, context };
}

describe("the orb's frame rate", () => {
  it.each([
    ["idle", 10],
    ["error", 10],
    ["sleep", 3],
    ["listening", 10],
    ["thinking", 10],
    ["speaking", 10],
  ] as const)("settled in %s without a voice it draws %i frames a second", (state, rate) => {
    expect(animated(state, 1).animator.frameRate(size)).toBe(rate);
  });

  it("follows a voice's level and the listening pulse at the full rate", () => {
    const speaking = animated("speaking", 1).animator;
    speaking.setLevel(0.6);
    expect(speaking.frameRate(size)).toBe(60);
    const listening = animated("listening", 0.2, false, "idle").animator;
    expect(listening.frameRate(size)).toBe(60);
  });

  it("draws a change and the pointer's tilt at ten frames a second, and rests once they end", () => {
    expect(animated("idle", 0.5, false, "thinking", false).animator.frameRate(size)).toBe(10);
    expect(animated("idle", 4, false, "thinking", false).animator.frameRate(size)).toBe(0);

    const { animator, context } = animated("idle", 1, false, "idle", false);
    animator.setPointer(0.2, 0.1, true);
    expect(animator.frameRate(size)).toBe(10);
    // A pointer that stands over the orb holds its tilt: the orb rests beneath it.
    for (let frame = 0; frame < 120; frame += 1) animator.frame(context, size, 1 / 60);
    expect(animator.frameRate(size)).toBe(0);
    animator.setPointer(0, 0, false);
    expect(animator.frameRate(size)).toBe(10);
    for (let frame = 0; frame < 120; frame += 1) animator.frame(context, size, 1 / 60);
    expect(animator.frameRate(size)).toBe(0);
    animator.setLevel(0.6); // no level outside listening and speaking
    expect(animator.frameRate(size)).toBe(0);
  });

  it("stands still at rest while the user is away, until something wakes it", () => {
    const { animator } = animated("idle", 1, false, "idle", false);
    expect(animator.frameRate(size)).toBe(0);
    animator.setDrifting(true);
    expect(animator.frameRate(size)).toBe(10);
    animator.setDrifting(false);
    expect(animator.frameRate(size)).toBe(0);
    animator.setState("thinking");
    expect(animator.frameRate(size)).toBe(10);
  });

  it("holds its glow layers while it breathes at rest and under the pointer, and swells them with the voice", () => {
    const { animator, context } = animated("idle", 1);
    const glows = new Set<string>();
    for (let frame = 0; frame < 60; frame += 1) {
      if (frame === 30) animator.setPointer(0.3, -0.2, true);
      const styles = animator.frame(context, size, 0.1);
      glows.add(
        [styles.outerScaleX, styles.outerScaleY, styles.innerScaleX, styles.innerScaleY, styles.outerOpacity, styles.innerOpacity, styles.ringBlur, styles.ringGlowAlpha].join(),
      );
    }
    expect(glows.size).toBe(1);
    const resting = animator.frame(context, size, 0.1);
    animator.setState("speaking");
    animator.setLevel(0.8);
    const speaking = animator.frame(context, size, 0.5);
    expect(speaking.outerScaleX).toBeGreaterThan(1.03);
    expect(speaking.outerOpacity).toBeGreaterThan(resting.outerOpacity + 0.1);
  });

  it("ends a change on time when its frames come late, and at rest at once", () => {
    const late = new OrbAnimator(buildOrbModel(size, "voice"), "thinking", colours, false);
    late.setState("idle");
    const context = blankContext();
    // Five frames a second, as a loaded software-rendered window draws them.
    for (let frame = 0; frame < 15; frame += 1) late.frame(context, size, 0.2, 1 / 60);
    expect(late.frameRate(size)).toBe(0);
  });

  it("keeps the pace of the turn when it draws fewer frames", () => {
    const fast = animated("idle", 1);
    const slow = animated("idle", 1);
    for (let frame = 0; frame < 60; frame += 1) fast.animator.frame(fast.context, size, 1 / 60);
    for (let frame = 0; frame < 10; frame += 1) slow.animator.frame(slow.context, size, 0.1, 0.1);
    expect(slow.animator.frame(slow.context, size, 0).ringRotation).toBeCloseTo(fast.animator.frame(fast.context, size, 0).ringRotation, 10);
    // A long pause is caught up by a quarter second only.
    const paused = animated("idle", 1);
    const before = paused.animator.frame(paused.context, size, 0).ringRotation;
    expect(paused.animator.frame(paused.context, size, 30, 0.1).ringRotation - before).toBeCloseTo(0.02, 10);
  });

  it("holds a small orb still in any state once its change has ended", () => {
    const animator = new OrbAnimator(buildOrbModel(56, "voice"), "idle", colours, false, true);
    const context = blankContext();
    animator.setState("thinking");
    expect(animator.frameRate(56)).toBe(10);
    for (let frame = 0; frame < 240; frame += 1) animator.frame(context, 56, 1 / 60);
    expect(animator.frameRate(56)).toBe(0);
    animator.setPointer(0.1, 0.1, true);
    expect(animator.frameRate(56)).toBe(10);
  });

  it("stops a reduced-motion orb once it has settled", () => {
    expect(animated("idle", 0, true).animator.frameRate(size)).toBe(0);
    const { animator } = animated("speaking", 0, true);
    animator.setLevel(0.8);
    expect(animator.frameRate(size)).toBe(60);
  });
});
