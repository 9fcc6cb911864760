import { framesFor } from "../frameSchedule";
import type { OrbModel, OrbVisualState, StateParameters } from "./orbModel";
import { stateParameters, tiers } from "./orbModel";

// One frame of the orb after another: the state's parameters ease towards their targets, the
// sphere turns, breathes and reacts to the voice level, and is projected onto the canvas. The
// three glow layers around the canvas are steered through the values `glowStyles` hands out.

export type Rgb = readonly [number, number, number];

export interface OrbColours {
  magenta: Rgb;
  purple: Rgb;
  accent: Rgb;
  voidColour: Rgb;
}

export interface GlowStyles {
  outerOpacity: number;
  outerScaleX: number;
  outerScaleY: number;
  innerOpacity: number;
  innerScaleX: number;
  innerScaleY: number;
  ringBorderAlpha: number;
  ringBlur: number;
  ringSpread: number;
  ringGlowAlpha: number;
  ringRotation: number;
  ringScaleX: number;
  ringScaleY: number;
}

const white: Rgb = [255, 255, 255];
const easeSeconds = 0.35;
const pulseSeconds = 0.6;
const maxStep = 0.05;
// A frame that comes late (a software-rendered window under load draws a few a second) takes
// the time it missed, up to this much, so that a change ends when it would have at full rate.
const catchUpSeconds = 0.25;
// At rest (idle, sleep or error, settled, no level or pulse, the pointer still) only the slow
// turn, breath and jitter move, and only while the user is active: a frame is drawn when they
// have moved a particle this far. Otherwise the orb stands still, one frame drawn, until a state,
// level, pointer or the user wakes it. Every other motion but the voice's (a change of state,
// the pointer's tilt, the churn while it thinks) is drawn at most `motionMaxFps` times a second:
// a window drawn on the processor repaints the page beneath the orb with every frame, and the
// display's full rate costs such a window a core. Only the level of a voice, which the orb
// follows within a few hundredths of a second, is drawn at the full rate. The rest's step is
// three pixels: at two, the drift under a pointer that moves anywhere on the page drew ten frames
// a second, a fifth of a core in such a window.
const restStepPx = 3;
const restMaxFps = 10;
const motionMaxFps = 10;
const fullFps = 60;
const restingStates: ReadonlySet<OrbVisualState> = new Set(["idle", "sleep", "error"]);
const quiet = 1e-3;
const arrived = 3e-2;

export function parseHexColour(text: string): Rgb | null {
  const match = /^#?([0-9a-f]{6})/i.exec(text.trim());
  if (!match) return null;
  const value = parseInt(match[1], 16);
  return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
}

export const mix = (from: Rgb, to: Rgb, t: number): Rgb => [
  from[0] + (to[0] - from[0]) * t,
  from[1] + (to[1] - from[1]) * t,
  from[2] + (to[2] - from[2]) * t,
];

export const rgba = (c: Rgb, alpha: number) =>
  `rgba(${Math.round(c[0])},${Math.round(c[1])},${Math.round(c[2])},${Math.max(0, Math.min(1, alpha)).toFixed(3)})`;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

interface Projected {
  x: number;
  y: number;
  z: number;
  s: number;
}

export class OrbAnimator {
  private params: StateParameters;
  private level = 0;
  private turn = 0;
  private breathPhase = 0;
  private jitterPhase = 0;
  private seconds = 0;
  private drifting = false;
  private pointer = { x: 0, y: 0, amount: 0 };
  private pointerTarget = { x: 0, y: 0, amount: 0 };
  private listeningSince: number | null = null;
  private state: OrbVisualState;
  private targetLevel = 0;
  private projected: Projected[] = [];
  private order: number[] = [];
  // This frame's projection, for the threads' bend points.
  private bend = { breath: 1, sx: 1, sy: 1, c: 0, R: 0, F: 0, cosYaw: 1, sinYaw: 0, cosPitch: 1, sinPitch: 0, boost: 1 };

  constructor(
    private model: OrbModel,
    state: OrbVisualState,
    private colours: OrbColours,
    private readonly reducedMotion: boolean,
    // The orb of a page (beside its title, or in a module's middle column): it stands still in
    // every state once its change ends.
    private readonly holdWhenSettled = false,
  ) {
    this.state = state;
    this.params = { ...stateParameters[state] };
  }

  setModel(model: OrbModel): void {
    this.model = model;
  }

  setColours(colours: OrbColours): void {
    this.colours = colours;
  }

  setState(state: OrbVisualState): void {
    if (state === "listening" && this.state !== "listening") this.listeningSince = this.seconds;
    this.state = state;
  }

  setLevel(level: number): void {
    this.targetLevel = clamp(Number.isFinite(level) ? level : 0, 0, 1);
  }

  // Whether the rest's slow motions run: while the user did something lately.
  setDrifting(drifting: boolean): void {
    this.drifting = drifting;
  }

  setPointer(x: number, y: number, inside: boolean): void {
    this.pointerTarget = inside ? { x: clamp(x, -1, 1), y: clamp(y, -1, 1), amount: 1 } : { x: 0, y: 0, amount: 0 };
  }

  // Whether a frame would look different from the last one; a reduced-motion orb at rest is
  // drawn once.
  settled(): boolean {
    if (!this.reducedMotion) return false;
    const target = stateParameters[this.state];
    const levelTarget = this.levelTarget() / 2;
    return (
      Math.abs(this.level - levelTarget) < 1e-4 &&
      (Object.keys(target) as (keyof StateParameters)[]).every((key) => Math.abs(this.params[key] - target[key]) < 1e-4)
    );
  }

  // Frames a second the orb needs now: the full rate while it follows a voice's level or pulses,
  // `motionMaxFps` while anything else but the slow motions of rest changes, a rate at which
  // those advance by about restStepPx a frame while it drifts at rest (at most restMaxFps), and
  // none when it rests without drifting, a reduced-motion orb has settled or an orb held when
  // settled is calm.
  frameRate(size: number): number {
    if (this.reducedMotion) return this.settled() ? 0 : fullFps;
    if (this.followsVoice()) return fullFps;
    if (this.holdWhenSettled && this.calm()) return 0;
    if (!this.resting()) return motionMaxFps;
    if (!this.drifting) return 0;
    const R = 0.46 * size;
    const p = this.params;
    const pxPerSecond =
      R * (p.turnSpeed + 2 * Math.PI * (p.jitterAmplitude * p.jitterFrequency + p.breathAmplitude * p.breathFrequency));
    return framesFor(pxPerSecond, restStepPx, restMaxFps);
  }

  private resting(): boolean {
    return restingStates.has(this.state) && this.calm();
  }

  // The voice's level or the listening pulse moves the orb: what the user watches it react to.
  private followsVoice(): boolean {
    return this.pulse() > 0 || this.level > quiet || this.levelTarget() > 0;
  }

  // Nothing but the state's own slow motions moves: no change, level, pulse or pointer on its
  // way (a pointer that stands over the orb holds its tilt).
  private calm(): boolean {
    if (this.followsVoice()) return false;
    const pointer = this.pointer;
    const target = this.pointerTarget;
    if (Math.abs(pointer.x - target.x) > quiet || Math.abs(pointer.y - target.y) > quiet || Math.abs(pointer.amount - target.amount) > quiet) return false;
    // A state's parameters count as arrived within three hundredths: the rest of the ease is not
    // seen, and its frames kept the window busy for up to a second and a half after every change
    // (after every answer, from thinking back to rest).
    const parameters = stateParameters[this.state];
    return (Object.keys(parameters) as (keyof StateParameters)[]).every(
      (key) => Math.abs(this.params[key] - parameters[key]) < arrived * Math.max(1, Math.abs(parameters[key])),
    );
  }

  private levelTarget(): number {
    return this.state === "listening" || this.state === "speaking" ? this.targetLevel : 0;
  }

  private step(dt: number): void {
    const ease = 1 - Math.exp(-dt / easeSeconds);
    const target = stateParameters[this.state];
    for (const key of Object.keys(target) as (keyof StateParameters)[]) {
      this.params[key] += (target[key] - this.params[key]) * ease;
    }
    const levelTarget = this.levelTarget();
    if (this.reducedMotion) {
      this.level = levelTarget / 2;
    } else {
      const constant = levelTarget > this.level ? 0.045 : 0.22;
      this.level += (levelTarget - this.level) * (1 - Math.exp(-dt / constant));
      this.turn += this.params.turnSpeed * dt;
      const follow = 1 - Math.exp(-dt / 0.17);
      this.pointer.x += (this.pointerTarget.x - this.pointer.x) * follow;
      this.pointer.y += (this.pointerTarget.y - this.pointer.y) * follow;
      this.pointer.amount += (this.pointerTarget.amount - this.pointer.amount) * follow;
      this.breathPhase += 2 * Math.PI * this.params.breathFrequency * dt;
      this.jitterPhase += 2 * Math.PI * this.params.jitterFrequency * dt;
    }
    this.seconds += dt;
  }

  private shape(): { breath: number; sx: number; sy: number; emphasis: "centre" | "outer" | "none" } {
    const L = this.level;
    const breath = 1 + Math.sin(this.breathPhase) * this.params.breathAmplitude;
    if (this.state === "speaking") {
      const w = this.reducedMotion ? 0 : 0.015 * L * Math.sin(9 * this.seconds);
      return { breath, sx: 1 + 0.075 * L + w, sy: 1 - 0.1 * L - w, emphasis: "centre" };
    }
    if (this.state === "listening") return { breath, sx: 1 - 0.035 * L, sy: 1 - 0.035 * L, emphasis: "outer" };
    return { breath, sx: 1, sy: 1, emphasis: "none" };
  }

  private pulse(): number {
    if (this.reducedMotion || this.listeningSince === null || this.state !== "listening") return 0;
    const elapsed = this.seconds - this.listeningSince;
    return elapsed < pulseSeconds ? 1 - elapsed / pulseSeconds : 0;
  }

  // Advances by dt seconds and draws onto a context whose unit is one CSS pixel. Time moves in
  // steps of at most 0.05 s; a late frame, or one drawn at a lower rate, takes up to
  // catchUpSeconds or `span` seconds in several steps, so the orb keeps its pace without
  // jumping after a pause.
  frame(context: CanvasRenderingContext2D, size: number, dtSeconds: number, span = maxStep): GlowStyles {
    let remaining = clamp(dtSeconds, 0, Math.max(catchUpSeconds, span));
    do {
      const part = Math.min(maxStep, remaining);
      this.step(part);
      remaining -= part;
    } while (remaining > 1e-9);
    const { magenta: M, purple: P, accent: A, voidColour: V } = this.colours;
    const { breath, sx, sy, emphasis } = this.shape();
    const L = this.level;
    const c = size / 2;
    const R = 0.46 * size;
    const glow = this.params.glow;
    const amount = this.reducedMotion ? 0 : this.pointer.amount;

    context.clearRect(0, 0, size, size);

    const base = context.createRadialGradient(c - 0.16 * R, c - 0.2 * R, 0, c, c, R);
    base.addColorStop(0, rgba(mix(V, A, 0.22), 0.5));
    base.addColorStop(0.62, rgba(V, 0.4));
    base.addColorStop(1, rgba(V, 0));
    context.fillStyle = base;
    context.beginPath();
    context.arc(c, c, R, 0, 2 * Math.PI);
    context.fill();

    const innerRadius = R * (0.24 + 0.14 * glow) * breath * (1 + 0.18 * L + 0.1 * amount);
    const inner = context.createRadialGradient(c, c, 0, c, c, innerRadius);
    inner.addColorStop(0, rgba(M, 0.5 + 0.25 * L));
    inner.addColorStop(1, rgba(M, 0));
    context.fillStyle = inner;
    context.beginPath();
    context.arc(c, c, innerRadius, 0, 2 * Math.PI);
    context.fill();

    this.project(size, breath, sx, sy, amount);
    this.drawThreads(context, L, emphasis, P, A);
    this.drawParticles(context, L, emphasis, M, P);

    const rim = context.createRadialGradient(c, c, 0.9 * R, c, c, 1.02 * R);
    rim.addColorStop(0, rgba(A, 0));
    rim.addColorStop(0.72, rgba(A, 0.1 + 0.16 * glow));
    rim.addColorStop(1, rgba(A, 0));
    context.fillStyle = rim;
    context.beginPath();
    context.arc(c, c, 1.02 * R, 0, 2 * Math.PI);
    context.fill();

    const angle = -0.9 + 0.35 * Math.sin(this.turn / 2);
    const dx = Math.cos(angle) * R;
    const dy = Math.sin(angle) * R;
    const sheen = context.createLinearGradient(c - dx, c - dy, c + dx, c + dy);
    sheen.addColorStop(0, rgba(mix(A, white, 0.4), 0.13 + 0.1 * glow));
    sheen.addColorStop(0.45, rgba(A, 0));
    sheen.addColorStop(1, rgba(V, 0.28));
    context.save();
    context.beginPath();
    context.arc(c, c, R, 0, 2 * Math.PI);
    context.clip();
    context.fillStyle = sheen;
    context.fillRect(c - R, c - R, 2 * R, 2 * R);
    context.restore();

    // The glow layers follow the state, the voice and the pulse, not the breath nor the pointer
    // (it tilts the sphere and lights the particles): they lie under the canvas and reach twice
    // as far, and a window drawn on the processor repaints all of that whenever one of them
    // changes, several times the cost of the particles above.
    const g = glow + 0.35 * L;
    const p = this.pulse();
    const pulseScale = 1 + 0.14 * p;
    const pulseOpacity = 0.4 * p;
    return {
      outerOpacity: Math.min(0.75, 0.55 * g + 0.3 * pulseOpacity),
      outerScaleX: sx * pulseScale,
      outerScaleY: sy * pulseScale,
      innerOpacity: Math.min(1, g),
      innerScaleX: sx,
      innerScaleY: sy,
      ringBorderAlpha: 0.55 + 0.4 * pulseOpacity,
      ringBlur: 18 + 26 * g,
      ringSpread: 2 + 6 * L,
      ringGlowAlpha: 0.3 + 0.25 * g,
      ringRotation: this.turn,
      ringScaleX: sx * pulseScale,
      ringScaleY: sy * pulseScale,
    };
  }

  private project(size: number, breath: number, sx: number, sy: number, amount: number): void {
    const { particles } = this.model;
    const c = size / 2;
    const F = 0.9 * size;
    const R = 0.46 * size;
    const still = this.reducedMotion;
    const yaw = this.turn + (still ? 0 : 0.06 * this.pointer.x);
    const pitch = still ? 0 : 0.06 * this.pointer.y;
    const boost = 1 + 0.018 * amount;
    const cosYaw = Math.cos(yaw);
    const sinYaw = Math.sin(yaw);
    const cosPitch = Math.cos(pitch);
    const sinPitch = Math.sin(pitch);
    const jitter = still ? 0 : this.params.jitterAmplitude;
    if (this.projected.length !== particles.length) {
      this.projected = particles.map(() => ({ x: 0, y: 0, z: 0, s: 1 }));
      this.order = particles.map((_, index) => index);
    }
    particles.forEach((particle, index) => {
      const x1 = particle.x * cosYaw - particle.z * sinYaw;
      const z1 = particle.x * sinYaw + particle.z * cosYaw;
      const y2 = particle.y * cosPitch - z1 * sinPitch;
      const z2 = particle.y * sinPitch + z1 * cosPitch;
      const jx = Math.sin(this.jitterPhase + particle.phase) * jitter;
      const jy = Math.cos(0.6 * this.jitterPhase + particle.drift) * 0.7 * jitter;
      const s = (F / (F + z2 * R)) * boost;
      const out = this.projected[index];
      out.x = c + (x1 + jx) * R * s * breath * sx;
      out.y = c - (y2 + jy) * R * s * breath * sy;
      out.z = z2;
      out.s = s;
    });
    // The brighter particles in front are drawn last.
    this.order.sort((a, b) => this.projected[a].z - this.projected[b].z);
    this.bend = { breath, sx, sy, c, R, F, cosYaw, sinYaw, cosPitch, sinPitch, boost };
  }

  private emphasisOf(depth: number, emphasis: "centre" | "outer" | "none"): number {
    if (emphasis === "centre") return 1 - depth;
    if (emphasis === "outer") return depth;
    return 0.5;
  }

  private drawThreads(context: CanvasRenderingContext2D, L: number, emphasis: "centre" | "outer" | "none", P: Rgb, A: Rgb): void {
    const { particles, threads } = this.model;
    const { breath, sx, sy, c, R, F, cosYaw, sinYaw, cosPitch, sinPitch, boost } = this.bend;
    const flickering = stateParameters[this.state].flicker !== 0;
    const longColour = mix(P, A, 0.35);
    context.lineCap = "round";
    for (const thread of threads) {
      const pa = this.projected[thread.a];
      const pb = this.projected[thread.b];
      const da = particles[thread.a].depth;
      const db = particles[thread.b].depth;
      const meanZ = (pa.z + pb.z) / 2;
      const flicker = flickering ? 0.5 + 0.5 * Math.sin(2.2 * this.seconds + thread.phase) : 1;
      const opacity = clamp(
        this.params.threadOpacity * thread.weight * (1 - (da + db) / 3.2) * flicker * (0.55 + (0.45 * (meanZ + 1)) / 2) +
          0.18 * L * this.emphasisOf((da + db) / 2, emphasis),
        0,
        0.9,
      );
      if (opacity <= 0.012) continue;
      const x1 = thread.bx * cosYaw - thread.bz * sinYaw;
      const z1 = thread.bx * sinYaw + thread.bz * cosYaw;
      const y2 = thread.by * cosPitch - z1 * sinPitch;
      const z2 = thread.by * sinPitch + z1 * cosPitch;
      const s = (F / (F + z2 * R)) * boost;
      const long = thread.weight > 0.9;
      context.strokeStyle = rgba(long ? longColour : P, opacity);
      context.lineWidth = long ? 1.1 : 0.7;
      context.beginPath();
      context.moveTo(pa.x, pa.y);
      context.quadraticCurveTo(c + x1 * R * s * breath * sx, c - y2 * R * s * breath * sy, pb.x, pb.y);
      context.stroke();
    }
  }

  private drawParticles(context: CanvasRenderingContext2D, L: number, emphasis: "centre" | "outer" | "none", M: Rgb, P: Rgb): void {
    const { particles } = this.model;
    for (const index of this.order) {
      const particle = particles[index];
      const at = this.projected[index];
      const tier = tiers[particle.tier];
      const b = 0.45 + (0.55 * (at.z + 1)) / 2;
      const opacity = Math.min(1, tier.opacity * b * (0.55 + 0.35 * L * this.emphasisOf(particle.depth, emphasis)));
      if (opacity <= 0.02) continue;
      const radius = Math.max(0.6, tier.radius * (1 - 0.3 * particle.depth) * at.s * (0.72 + 0.28 * b));
      const colour = mix(mix(M, P, Math.min(1, 1.25 * particle.depth)), white, (1 - particle.depth) * 0.35 * b);
      context.fillStyle = rgba(colour, opacity);
      context.beginPath();
      context.arc(at.x, at.y, radius, 0, 2 * Math.PI);
      context.fill();
    }
  }
}
