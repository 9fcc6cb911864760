import { seededRandom } from "../seededRandom";

// The orb's sphere of particles and the threads between them, built once per size tier and
// accent from a fixed seed, so every orb of one size and accent looks the same on every run.

export type OrbAccent = "voice" | "commerce" | "trading" | "networking" | "payouts" | "banking";
export type OrbVisualState = "sleep" | "idle" | "listening" | "thinking" | "speaking" | "error";

export const orbSeeds: Record<OrbAccent, number> = {
  voice: 20250101,
  commerce: 31180077,
  trading: 44902311,
  networking: 51773904,
  payouts: 68014522,
  banking: 77341908,
};

export type TierName = "micro" | "standard" | "primary" | "centre";

export const tiers: Record<TierName, { radius: number; opacity: number }> = {
  micro: { radius: 0.9, opacity: 0.55 },
  standard: { radius: 1.5, opacity: 0.75 },
  primary: { radius: 2.3, opacity: 0.92 },
  centre: { radius: 3.1, opacity: 1 },
};

const shells = [
  { share: 0.3, inner: 0, outer: 0.34 },
  { share: 0.31, inner: 0.26, outer: 0.62 },
  { share: 0.26, inner: 0.55, outer: 0.85 },
  { share: 0.13, inner: 0.8, outer: 1 },
];

const neighbours = [3, 2, 1, 1];
const threadWeights = [0.85, 0.6, 0.35, 0.35];

export interface OrbParticle {
  x: number;
  y: number;
  z: number;
  depth: number;
  shell: number;
  tier: TierName;
  phase: number;
  drift: number;
}

export interface OrbThread {
  a: number;
  b: number;
  weight: number;
  // The bend point: the ends' midpoint pushed outward by 1 + j.
  bx: number;
  by: number;
  bz: number;
  phase: number;
}

export interface OrbModel {
  particles: OrbParticle[];
  threads: OrbThread[];
}

export function particleCount(size: number): number {
  if (size < 180) return 120;
  if (size < 260) return 200;
  if (size < 340) return 300;
  return 380;
}

// Sizes of one tier build the same orb; a change of tier rebuilds it.
export const sizeTier = particleCount;

function tierOf(shell: number, u: number): TierName {
  if (shell === 0) return u < 0.16 ? "centre" : u < 0.46 ? "primary" : u < 0.78 ? "standard" : "micro";
  if (shell === 1) return u < 0.09 ? "primary" : u < 0.34 ? "standard" : "micro";
  return u < 0.14 ? "standard" : "micro";
}

function shellCounts(total: number): number[] {
  const counts = shells.slice(0, -1).map((shell) => Math.round(shell.share * total));
  return [...counts, total - counts.reduce((sum, n) => sum + n, 0)];
}

function buildParticles(total: number, random: () => number): OrbParticle[] {
  const particles: OrbParticle[] = [];
  shellCounts(total).forEach((count, shell) => {
    const { inner, outer } = shells[shell];
    for (let i = 0; i < count; i += 1) {
      const r = Math.cbrt(inner ** 3 + random() * (outer ** 3 - inner ** 3));
      const azimuth = 2 * Math.PI * random();
      const polar = Math.acos(2 * random() - 1);
      const tier = tierOf(shell, random());
      const phase = 2 * Math.PI * random();
      const drift = 2 * Math.PI * random();
      particles.push({
        x: r * Math.sin(polar) * Math.cos(azimuth),
        y: r * Math.cos(polar),
        z: r * Math.sin(polar) * Math.sin(azimuth),
        depth: r,
        shell,
        tier,
        phase,
        drift,
      });
    }
  });
  return particles;
}

function buildThreads(particles: OrbParticle[], random: () => number): OrbThread[] {
  const threads: OrbThread[] = [];
  const joined = new Set<number>();
  const join = (a: number, b: number, weight: number) => {
    const key = Math.min(a, b) * particles.length + Math.max(a, b);
    if (a === b || joined.has(key)) return;
    joined.add(key);
    const j = 0.12 + 0.16 * random();
    const phase = 2 * Math.PI * random();
    const pa = particles[a];
    const pb = particles[b];
    const push = 1 + j;
    threads.push({
      a,
      b,
      weight,
      bx: ((pa.x + pb.x) / 2) * push,
      by: ((pa.y + pb.y) / 2) * push,
      bz: ((pa.z + pb.z) / 2) * push,
      phase,
    });
  };
  const distance = (p: OrbParticle, q: OrbParticle) => (p.x - q.x) ** 2 + (p.y - q.y) ** 2 + (p.z - q.z) ** 2;
  particles.forEach((particle, index) => {
    const nearest = particles
      .map((other, at) => ({ at, d: at === index ? Infinity : distance(particle, other) }))
      .sort((p, q) => p.d - q.d)
      .slice(0, neighbours[particle.shell]);
    nearest.forEach(({ at }) => join(index, at, threadWeights[particle.shell]));
  });
  const inner = particles.flatMap((p, at) => (p.shell <= 1 && p.tier !== "micro" ? [at] : []));
  const longThreads = Math.min(inner.length, Math.round(0.05 * particles.length));
  for (let n = 0; n < longThreads; n += 1) {
    const a = inner[Math.floor(random() * inner.length)];
    const b = inner[Math.floor(random() * inner.length)];
    join(a, b, 1);
  }
  return threads;
}

export function buildOrbModel(size: number, accent: OrbAccent): OrbModel {
  const seed = orbSeeds[accent];
  const particles = buildParticles(particleCount(size), seededRandom(seed));
  return { particles, threads: buildThreads(particles, seededRandom(seed + 991)) };
}

export interface StateParameters {
  turnSpeed: number;
  jitterAmplitude: number;
  jitterFrequency: number;
  breathAmplitude: number;
  breathFrequency: number;
  threadOpacity: number;
  flicker: number;
  glow: number;
}

const parameters = (...values: number[]): StateParameters => {
  const [turnSpeed, jitterAmplitude, jitterFrequency, breathAmplitude, breathFrequency, threadOpacity, flicker, glow] = values;
  return { turnSpeed, jitterAmplitude, jitterFrequency, breathAmplitude, breathFrequency, threadOpacity, flicker, glow };
};

export const stateParameters: Record<OrbVisualState, StateParameters> = {
  sleep: parameters(0.025, 0.006, 0.25, 0.01, 0.1, 0.12, 0, 0.08),
  idle: parameters(0.08, 0.028, 0.45, 0.03, 0.2, 0.38, 0.04, 0.32),
  listening: parameters(0.1, 0.03, 0.55, 0.018, 0.28, 0.5, 0.05, 0.42),
  thinking: parameters(0.24, 0.08, 1.2, 0.018, 0.4, 0.62, 0.45, 0.5),
  speaking: parameters(0.13, 0.018, 0.6, 0.012, 0.32, 0.58, 0.08, 0.5),
  error: parameters(0.08, 0.028, 0.45, 0.03, 0.2, 0.38, 0.04, 0.32),
};
