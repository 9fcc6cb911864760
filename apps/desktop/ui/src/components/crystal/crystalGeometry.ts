import { clamp01, smoothstep } from "../scenes/vectors";
import { seededRandom } from "../seededRandom";

// The points the crystal and the raw stone are cut from; the scene takes their convex hull.
// Pure and seeded, so that one progress always gives the same stone.

export type Point = [number, number, number];

interface Ring {
  y: [number, number];
  r: [number, number];
  points: number;
  lobes: number;
  scallop: [number, number];
  phase: number;
  rotation: number;
  rJitter: [number, number];
  yJitter: [number, number];
}

const rings: Ring[] = [
  { y: [1.58, 1.3], r: [0.02, 0.6], points: 16, lobes: 8, scallop: [0.2, 0.012], phase: 0, rotation: 0, rJitter: [0.15, 0.016], yJitter: [0.02, 0.01] },
  { y: [1.3, 1.14], r: [0.22, 0.71], points: 16, lobes: 8, scallop: [0.16, 0.055], phase: 0.5, rotation: 0.35, rJitter: [0.07, 0.012], yJitter: [0.03, 0.01] },
  { y: [1.02, 0.92], r: [0.4, 0.84], points: 16, lobes: 8, scallop: [0.13, 0.048], phase: 0, rotation: 0.1, rJitter: [0.06, 0.011], yJitter: [0.035, 0.01] },
  { y: [0.66, 0.58], r: [0.55, 0.955], points: 32, lobes: 16, scallop: [0.1, 0.032], phase: 0.5, rotation: 0.22, rJitter: [0.07, 0.012], yJitter: [0.04, 0.01] },
  { y: [0.12, 0.14], r: [0.68, 1.03], points: 32, lobes: 16, scallop: [0.09, 0.018], phase: 0, rotation: 0.55, rJitter: [0.08, 0.012], yJitter: [0.05, 0.01] },
  { y: [-0.3, -0.34], r: [0.6, 0.756], points: 32, lobes: 16, scallop: [0.1, 0.034], phase: 0.5, rotation: 0.18, rJitter: [0.07, 0.012], yJitter: [0.045, 0.01] },
  { y: [-0.72, -0.78], r: [0.46, 0.473], points: 16, lobes: 8, scallop: [0.12, 0.052], phase: 0, rotation: 0.42, rJitter: [0.06, 0.011], yJitter: [0.04, 0.009] },
  { y: [-1, -1.12], r: [0.32, 0.245], points: 16, lobes: 8, scallop: [0.11, 0.042], phase: 0.5, rotation: 0.3, rJitter: [0.06, 0.01], yJitter: [0.035, 0.008] },
];

const culet = { y: [-1.32, -1.44], r: [0.1, 0.03], rJitter: [0.16, 0.015], yJitter: [0.16, 0.012] } as const;

export const lerp = (a: number, b: number, t: number) => a + (b - a) * t;

// The progress the geometry is rebuilt at: steps of 0.02, so small changes cost nothing.
export const geometryStep = (progress: number) => Math.round(clamp01(progress) * 50) / 50;

// The crystal's points at overall progress p (seed 1337): eight scalloped rings and the culet.
export function crystalPoints(progress: number, seed = 1337): Point[] {
  const p = clamp01(progress);
  const delayed = smoothstep(0.62, 0.88, p);
  const random = seededRandom(seed);
  const out: Point[] = [];
  rings.forEach((ring, index) => {
    const q = index < 2 ? delayed : p;
    const y = lerp(ring.y[0], ring.y[1], q);
    const r = lerp(ring.r[0], ring.r[1], q);
    const rj = lerp(ring.rJitter[0], ring.rJitter[1], p);
    const yj = lerp(ring.yJitter[0], ring.yJitter[1], p);
    const scallop = lerp(ring.scallop[0], ring.scallop[1], p);
    const offset = (ring.phase * 2 * Math.PI) / ring.lobes;
    for (let k = 0; k < ring.points; k += 1) {
      const angle = (k / ring.points) * 2 * Math.PI + ring.rotation;
      const w = 1 + scallop * Math.cos(ring.lobes * (angle - ring.rotation) + offset);
      const radius = r * w * (1 - rj / 2 + random() * rj);
      const height = y + (w - 1) * 0.22 + (random() - 0.5) * yj;
      out.push([Math.cos(angle) * radius, height, Math.sin(angle) * radius]);
    }
  });
  const cy = lerp(culet.y[0], culet.y[1], p);
  const cr = lerp(culet.r[0], culet.r[1], p);
  const crj = lerp(culet.rJitter[0], culet.rJitter[1], p);
  const cyj = lerp(culet.yJitter[0], culet.yJitter[1], p);
  for (let k = 0; k < 8; k += 1) {
    const angle = (k / 8) * 2 * Math.PI + random() * 0.8;
    const radius = cr * (1 - crj / 2 + random() * crj);
    const height = cy + (random() - 0.5) * cyj;
    out.push([Math.cos(angle) * radius, height, Math.sin(angle) * radius]);
  }
  return out;
}

// The raw stone's points (seed 4242): a tip, a shoulder, four rings and loose points.
export function rawStonePoints(seed = 4242): Point[] {
  const random = seededRandom(seed);
  const out: Point[] = [];
  const at = (angle: number, radius: number, height: number): Point => [Math.cos(angle) * radius, height, Math.sin(angle) * radius];
  out.push(at(random() * 2 * Math.PI, 0.04, 0.34));
  for (let k = 0; k < 4; k += 1) {
    const angle = (k / 4) * 2 * Math.PI + random() * 0.9;
    const height = 0.06 + random() * 0.2;
    out.push(at(angle, 0.14 + random() * 0.2, height));
  }
  const stoneRings: [number, number, number, number, number, number][] = [
    [-0.12, 0.42, 10, 0.6, 0.24, 0.09],
    [-0.5, 0.48, 10, 0.1, 0.26, 0.1],
    [-0.9, 0.38, 9, 0.55, 0.26, 0.09],
    [-1.25, 0.2, 8, 0.3, 0.3, 0.06],
  ];
  for (const [y, r, points, rotation, rj, yj] of stoneRings) {
    for (let k = 0; k < points; k += 1) {
      const angle = (k / points) * 2 * Math.PI + rotation;
      out.push(at(angle, r * (1 - rj / 2 + random() * rj), y + (random() - 0.5) * yj));
    }
  }
  for (let k = 0; k < 9; k += 1) {
    out.push(at(random() * 2 * Math.PI, 0.3 + random() * 0.2, 0.1 - random() * 1.4));
  }
  return out;
}

// How the scene stands at progress p: the crystal's scale, the stone's height and scale.
export function sceneFigures(progress: number) {
  const p = clamp01(progress);
  const stoneScale = Math.max(0.0001, (1 - p) ** 2);
  return {
    crystalScale: lerp(0.34, 1, smoothstep(0, 0.45, p)),
    stoneY: lerp(0.6, -0.5, smoothstep(0, 0.3, p)),
    stoneScale,
    stoneVisible: 0.28 * stoneScale >= 0.002,
    inner: Math.min(Math.min(1, p / 0.16), 1 - clamp01((p - 0.5) / 0.4)),
  };
}
