import { seededRandom } from "../seededRandom";
import { ridgedNoise } from "./valueNoise";
import { add, clamp01, cross, distance, dot, normalised, randomDirection, scaled, smoothstep, type Vec3 } from "./vectors";

// The procedural brain: a folded surface on a sphere grid, a cerebellum, circuit paths that
// wander over the surface, contours along the folds, node clusters and the pulses' routes.
// Pure and seeded, so one seed always gives the same brain.

export type BrainQuality = "high" | "medium" | "low";

interface QualityFigures {
  cerebrum: [number, number];
  cerebellum: [number, number];
  paths: [number, number, number];
  contours: number;
  nodes: number;
  clusters: number;
  pulses: number;
}

export const brainQualities: Record<BrainQuality, QualityFigures> = {
  high: { cerebrum: [200, 272], cerebellum: [54, 72], paths: [44, 150, 240], contours: 40, nodes: 1500, clusters: 26, pulses: 16 },
  medium: { cerebrum: [104, 140], cerebellum: [32, 42], paths: [24, 70, 105], contours: 20, nodes: 640, clusters: 12, pulses: 10 },
  low: { cerebrum: [52, 70], cerebellum: [18, 24], paths: [10, 22, 30], contours: 6, nodes: 150, clusters: 4, pulses: 0 },
};

const pathSteps = [22, 16, 11] as const;

// Lobe bulges: direction, sharpness and height; each stands on both sides.
const lobes: [Vec3, number, number][] = [
  [[0.3, 0.2, 0.86], 3.4, 0.115],
  [[0.34, 0.62, -0.06], 3.6, 0.095],
  [[0.26, 0.06, -0.92], 3.6, 0.1],
  [[0.72, -0.3, 0.28], 2.6, 0.15],
].flatMap(([b, p, a]) => {
  const [x, y, z] = b as Vec3;
  return [
    [normalised([x, y, z]), p, a] as [Vec3, number, number],
    [normalised([-x, y, z]), p, a] as [Vec3, number, number],
  ];
});

const grooveAxes: Vec3[] = [normalised([0.35, 0.55, -0.3]), normalised([-0.35, 0.55, -0.3])];

function smoothMin(a: number, b: number, width: number): number {
  const h = clamp01(0.5 + (0.5 * (b - a)) / width);
  return b + (a - b) * h - width * h * (1 - h);
}

// The folds' noise at a direction, centred: above 0 a ridge, below a groove.
export function foldAt(e: Vec3, seed: number): number {
  const n = 0.62 * ridgedNoise(e[0] * 5.6, e[1] * 5.6, e[2] * 5.6, seed, 2) + 0.38 * ridgedNoise(e[0] * 10.4, e[1] * 10.4, e[2] * 10.4, seed + 17, 1);
  return clamp01((n - 0.288) / (0.749 - 0.288)) * 2 - 1;
}

// The cerebrum's radius in the unit direction e, and the fold there.
export function brainRadius(e: Vec3, seed: number): { radius: number; fold: number } {
  const [x, y, z] = e;
  let r = 1 / Math.hypot(x / 0.87, y / 0.79, z);
  const base = r;
  for (const [b, p, a] of lobes) r += base * Math.max(0, dot(e, b)) ** p * a;
  const middle = Math.exp(-((x / 0.1) ** 2));
  r -= 0.27 * middle * smoothstep(-0.12, 0.32, y) * (1 - 0.4 * Math.abs(z) ** 2.4);
  grooveAxes.forEach((axis, side) => {
    if ((side === 0) !== x > 0) return;
    const angle = Math.acos(Math.min(1, Math.max(-1, dot(e, axis))));
    r -= 0.085 * Math.exp(-(((angle - 1.15) / 0.42) ** 2) * 8);
  });
  const fold = foldAt(e, seed);
  const away = (1 - middle) * smoothstep(-0.6, -0.15, y);
  r += (fold > 0 ? 0.058 : 0.054) * fold * away;
  if (y < -0.12) r = smoothMin(r, (0.62 + 0.11 * y * y) / -y, 0.3);
  return { radius: Math.max(0.2, r), fold };
}

export interface SurfaceGrid {
  positions: Float32Array;
  folds: Float32Array; // per vertex, -1..1
  indices: Uint32Array;
}

function sphereGrid(rows: number, columns: number, point: (e: Vec3) => { position: Vec3; fold: number }): SurfaceGrid {
  const count = (rows + 1) * (columns + 1);
  const positions = new Float32Array(count * 3);
  const folds = new Float32Array(count);
  for (let i = 0; i <= rows; i += 1) {
    const theta = (i / rows) * Math.PI;
    for (let j = 0; j <= columns; j += 1) {
      const phi = (j / columns) * 2 * Math.PI;
      const at = point([Math.sin(theta) * Math.sin(phi), Math.cos(theta), Math.sin(theta) * Math.cos(phi)]);
      const k = i * (columns + 1) + j;
      positions.set(at.position, k * 3);
      folds[k] = at.fold;
    }
  }
  const indices = new Uint32Array(rows * columns * 6);
  let n = 0;
  for (let i = 0; i < rows; i += 1) {
    for (let j = 0; j < columns; j += 1) {
      const a = i * (columns + 1) + j;
      const b = a + columns + 1;
      indices.set([a, b, a + 1, b, b + 1, a + 1], n);
      n += 6;
    }
  }
  return { positions, folds, indices };
}

const cerebellumCentre: Vec3 = [0, -0.42, -0.62];

function cerebellumPoint(e: Vec3) {
  const folia = Math.sin(e[1] * 26);
  const r = 1 + 0.035 * folia;
  return { position: add(cerebellumCentre, [e[0] * 0.5 * r, e[1] * 0.3 * r, e[2] * 0.36 * r]), fold: folia };
}

// A walk over the surface, kept on its half at least 0.055 from the middle plane.
function surfaceWalk(random: () => number, steps: number, stepLength: number, seed: number, choose?: (at: Vec3, heading: Vec3) => Vec3): Vec3[] {
  const side = random() < 0.5 ? -1 : 1;
  let at = randomDirection(random);
  at = normalised([side * Math.max(Math.abs(at[0]), 0.08), at[1], at[2]]);
  let heading = normalised(cross(at, randomDirection(random)));
  const points: Vec3[] = [];
  for (let k = 0; k <= steps; k += 1) {
    points.push(scaled(at, brainRadius(at, seed).radius * 1.012));
    if (choose) heading = choose(at, heading);
    else {
      const turn = random() < 0.22 ? (random() < 0.5 ? -1 : 1) * ((30 + random() * 30) * Math.PI) / 180 : (random() - 0.5) * 0.3;
      heading = add(scaled(heading, Math.cos(turn)), cross(at, heading), Math.sin(turn));
    }
    let next = normalised(add(at, heading, stepLength));
    if (side * next[0] < 0.055) {
      next = normalised([side * 0.055, next[1], next[2]]);
      heading = [-heading[0], heading[1], heading[2]];
    }
    // Keep the heading along the surface at the new point.
    heading = normalised(add(heading, next, -dot(heading, next)));
    at = next;
  }
  return points;
}

export interface BrainNode {
  position: Vec3;
  kind: "tiny" | "small" | "hot";
  brightness: number;
}

export interface BrainModel {
  cerebrum: SurfaceGrid;
  cerebellum: SurfaceGrid;
  paths: [Vec3[][], Vec3[][], Vec3[][]]; // primary, secondary, tertiary
  contours: Vec3[][];
  clusters: { nodes: Vec3[]; links: [number, number][] }[];
  nodes: BrainNode[];
  pulses: { path: number; phase: number; speed: number }[];
  radius: number; // the largest radius of the surface
}

const shells = [
  { factor: 1.015, brightness: 1, upTo: 0.4 },
  { factor: 1, brightness: 0.78, upTo: 0.7 },
  { factor: 0.93, brightness: 0.52, upTo: 0.9 },
  { factor: 0.85, brightness: 0.32, upTo: 1 },
];

function sampleNodes(paths: Vec3[][], count: number, seed: number): BrainNode[] {
  const random = seededRandom(seed + 9003);
  const pool = paths.flat();
  for (let k = pool.length - 1; k > 0; k -= 1) {
    const j = Math.floor(random() * (k + 1));
    [pool[k], pool[j]] = [pool[j], pool[k]];
  }
  const chosen = pool.slice(0, count);
  return chosen.map((point, k) => {
    const share = k / chosen.length;
    const roll = random();
    const shell = shells.find((s) => roll < s.upTo) ?? shells[3];
    return { position: scaled(point, shell.factor), kind: share < 0.85 ? "tiny" : share < 0.97 ? "small" : "hot", brightness: shell.brightness };
  });
}

function hotspotClusters(count: number, seed: number): BrainModel["clusters"] {
  const random = seededRandom(seed + 6205);
  return Array.from({ length: count }, () => {
    const centre = randomDirection(random);
    const size = 10 + Math.floor(random() * 16);
    const nodes = Array.from({ length: size }, () => {
      const e = normalised(add(centre, randomDirection(random), 0.24 * random()));
      return scaled(e, brainRadius(e, seed).radius * 1.02);
    });
    const links: [number, number][] = [];
    for (let a = 0; a < size; a += 1) {
      for (let b = a + 1; b < size; b += 1) if (distance(nodes[a], nodes[b]) < 0.19) links.push([a, b]);
    }
    return { nodes, links };
  });
}

// A contour steps along the folds: of five headings 0.28 rad apart it takes the highest ridge.
function contour(random: () => number, seed: number): Vec3[] {
  return surfaceWalk(random, 18, 0.09, seed, (at, heading) => {
    let best = heading;
    let height = -Infinity;
    for (let k = -2; k <= 2; k += 1) {
      const turn = k * 0.28;
      const candidate = add(scaled(heading, Math.cos(turn)), cross(at, heading), Math.sin(turn));
      const fold = foldAt(normalised(add(at, candidate, 0.09)), seed);
      if (fold > height) {
        height = fold;
        best = candidate;
      }
    }
    return best;
  });
}

export function brainModel(quality: BrainQuality, seed = 1337): BrainModel {
  const q = brainQualities[quality];
  let radius = 0;
  const cerebrum = sphereGrid(q.cerebrum[0], q.cerebrum[1], (e) => {
    const at = brainRadius(e, seed);
    radius = Math.max(radius, at.radius);
    return { position: scaled(e, at.radius), fold: at.fold };
  });
  const cerebellum = sphereGrid(q.cerebellum[0], q.cerebellum[1], cerebellumPoint);
  const walks = seededRandom(seed + 7001);
  const paths = q.paths.map((count, rank) => Array.from({ length: count }, () => surfaceWalk(walks, pathSteps[rank], 0.11, seed))) as BrainModel["paths"];
  const contourRandom = seededRandom(seed + 8002);
  const contours = Array.from({ length: q.contours }, () => contour(contourRandom, seed));
  const pulseRandom = seededRandom(seed + 5004);
  const pulses = Array.from({ length: q.pulses }, () => ({
    path: Math.floor(pulseRandom() * paths[0].length),
    phase: pulseRandom(),
    speed: 0.18 + pulseRandom() * 0.2,
  }));
  return {
    cerebrum,
    cerebellum,
    paths,
    contours,
    clusters: hotspotClusters(q.clusters, seed),
    nodes: sampleNodes(paths.flat(), q.nodes, seed),
    pulses,
    radius,
  };
}
