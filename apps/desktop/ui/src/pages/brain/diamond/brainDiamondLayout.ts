import { seededRandom } from "../../../components/seededRandom";
import { normalRandom } from "../../../three/normalRandom";

// Where the points of the brain view stand: a free force-directed cloud of the groups, and the
// same points settled on the outline and into the body of a cut diamond. Both are computed once
// per graph; the view blends between them by the maturity. Scene units, y up.

export interface DiamondNode {
  id: string;
  label: string;
  group: string;
  color: string;
  size: number;
  isHub: boolean;
  dim: boolean;
}

export interface DiamondLink {
  source: string;
  target: string;
  kind: "member" | "relation";
  color?: string;
}

// x, y, z per node, in node order.
export interface BrainLayout {
  cloud: Float32Array;
  diamond: Float32Array;
}

export type Vec3 = [number, number, number];

const fullDiamondAt = 500;

// How far the diamond has formed for a total of knowledge points: 0 to 1, eased out.
export function diamondFillRatio(total: number | null | undefined): number {
  if (typeof total !== "number" || !Number.isFinite(total) || total <= 0) return 0;
  const s = Math.min(1, total / fullDiamondAt);
  return 1 - (1 - s) ** 1.6;
}

const culetY = -1.18;
const tableY = 0.62;
const culet: Vec3 = [0, culetY, 0];

function ring(count: number, y: number, radius: number, turn = 0): Vec3[] {
  return Array.from({ length: count }, (_, k) => {
    const angle = (2 * Math.PI * k) / count + turn;
    return [radius * Math.cos(angle), y, radius * Math.sin(angle)];
  });
}

const table = ring(8, tableY, 0.56);
const star = ring(8, 0.47, 0.72, Math.PI / 8);
const upperGirdle = ring(16, 0.2, 1);
const lowerGirdle = ring(16, 0.12, 1);

// The cut's outline: crown facets from the table down to the girdle, the girdle's two rings,
// and the pavilion's lines to the culet, every other one through a point halfway down.
export function diamondWireframe(): [Vec3, Vec3][] {
  const edges: [Vec3, Vec3][] = [];
  for (let k = 0; k < 8; k += 1) {
    const next = (k + 1) % 8;
    edges.push(
      [table[k], table[next]],
      [table[k], star[k]],
      [star[k], table[next]],
      [star[k], upperGirdle[2 * k + 1]],
      [table[k], upperGirdle[2 * k]],
      [star[k], upperGirdle[(2 * k + 2) % 16]],
      [lowerGirdle[2 * k], culet],
    );
  }
  for (let k = 0; k < 16; k += 1) {
    const next = (k + 1) % 16;
    edges.push([upperGirdle[k], upperGirdle[next]], [lowerGirdle[k], lowerGirdle[next]], [upperGirdle[k], lowerGirdle[k]]);
    if (k % 2 === 1) {
      const [x, , z] = lowerGirdle[k];
      edges.push([lowerGirdle[k], [0.45 * x, 0.12 + 0.55 * (culetY - 0.12), 0.45 * z]]);
    }
  }
  return edges;
}

const hubGirdle = ring(16, 0.16, 1);

// The places the hubs take in turn: the girdle (even places first), the table, the star, the culet.
export const hubAnchors: readonly Vec3[] = [
  ...hubGirdle.filter((_, k) => k % 2 === 0),
  ...hubGirdle.filter((_, k) => k % 2 === 1),
  ...table,
  ...star,
  culet,
];

// The diamond body's radius at height y.
export function bodyRadius(y: number): number {
  if (y >= tableY) return 0.56;
  if (y >= 0.2) return 1 - ((y - 0.2) / (tableY - 0.2)) * (1 - 0.56);
  if (y >= 0.12) return 1;
  return Math.max(0, (y - culetY) / (0.12 - culetY));
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

function groupNumbers(nodes: readonly DiamondNode[]): { of: number[]; count: number } {
  const numbers = new Map<string, number>();
  const of = nodes.map((node) => {
    if (!numbers.has(node.group)) numbers.set(node.group, numbers.size);
    return numbers.get(node.group)!;
  });
  return { of, count: numbers.size };
}

function groupCentre(g: number, count: number): Vec3 {
  if (count <= 1) return [0, 0, 0];
  const R = 1.25;
  const y = 1 - (2 * g) / (count - 1);
  const r = Math.sqrt(Math.max(0, 1 - y * y));
  const angle = g * Math.PI * (3 - Math.sqrt(5));
  return [Math.cos(angle) * r * R, y * R * 0.8, Math.sin(angle) * r * R];
}

const rounds = 40;
const restLength = 0.35;

function cloudLayout(nodes: readonly DiamondNode[], links: readonly DiamondLink[], seed: number): Float32Array {
  const n = nodes.length;
  const { of, count } = groupNumbers(nodes);
  const centres = Array.from({ length: count }, (_, g) => groupCentre(g, count));
  const normal = normalRandom(seededRandom(seed));
  const pos = new Float64Array(n * 3);
  nodes.forEach((node, i) => {
    const spread = node.isHub ? 0.04 : 0.3;
    for (let axis = 0; axis < 3; axis += 1) pos[i * 3 + axis] = centres[of[i]][axis] + normal() * spread;
  });
  const index = new Map(nodes.map((node, i) => [node.id, i]));
  const springs: [number, number][] = [];
  for (const link of links) {
    const a = index.get(link.source);
    const b = index.get(link.target);
    if (a !== undefined && b !== undefined && a !== b) springs.push([a, b]);
  }
  const members: number[][] = Array.from({ length: count }, () => []);
  of.forEach((g, i) => members[g].push(i));
  const force = new Float64Array(n * 3);

  for (let t = 0; t < rounds; t += 1) {
    force.fill(0);
    for (const [a, b] of springs) {
      const dx = pos[b * 3] - pos[a * 3];
      const dy = pos[b * 3 + 1] - pos[a * 3 + 1];
      const dz = pos[b * 3 + 2] - pos[a * 3 + 2];
      const distance = Math.hypot(dx, dy, dz);
      if (distance === 0) continue;
      const f = ((distance - restLength) * 0.05) / distance;
      force[a * 3] += dx * f;
      force[a * 3 + 1] += dy * f;
      force[a * 3 + 2] += dz * f;
      force[b * 3] -= dx * f;
      force[b * 3 + 1] -= dy * f;
      force[b * 3 + 2] -= dz * f;
    }
    for (const group of members) {
      const stride = Math.max(1, Math.floor(group.length / 160));
      for (let p = 0; p < group.length; p += stride) {
        for (let q = p + stride; q < group.length; q += stride) {
          const a = group[p];
          const b = group[q];
          const dx = pos[b * 3] - pos[a * 3];
          const dy = pos[b * 3 + 1] - pos[a * 3 + 1];
          const dz = pos[b * 3 + 2] - pos[a * 3 + 2];
          const squared = dx * dx + dy * dy + dz * dz;
          const distance = Math.sqrt(squared) || 1;
          const f = (0.0016 * stride) / (squared + 0.0001) / distance;
          force[a * 3] -= dx * f;
          force[a * 3 + 1] -= dy * f;
          force[a * 3 + 2] -= dz * f;
          force[b * 3] += dx * f;
          force[b * 3 + 1] += dy * f;
          force[b * 3 + 2] += dz * f;
        }
      }
    }
    const h = 1 - t / rounds;
    nodes.forEach((node, i) => {
      const pull = node.isHub ? 0.3 : 0.02;
      for (let axis = 0; axis < 3; axis += 1) {
        const sum = force[i * 3 + axis] + (centres[of[i]][axis] - pos[i * 3 + axis]) * pull;
        pos[i * 3 + axis] += clamp(sum, -0.08, 0.08) * h;
      }
    });
  }

  let farthest = 0;
  for (let i = 0; i < n; i += 1) farthest = Math.max(farthest, Math.hypot(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
  const scale = farthest > 0 ? 1.25 / farthest : 1;
  return Float32Array.from(pos, (value) => value * scale);
}

const edgeShare = 0.72;
const jitter = 0.006;

// Points spread evenly by length along the outline, the rest inside the body.
function diamondPoints(count: number, random: () => number): Vec3[] {
  const edges = diamondWireframe();
  const lengths = edges.map(([a, b]) => Math.hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
  const total = lengths.reduce((sum, length) => sum + length, 0);
  const onEdges = Math.round(edgeShare * count);
  const points: Vec3[] = [];
  let edge = 0;
  let before = 0;
  for (let i = 0; i < onEdges; i += 1) {
    const at = ((i + 0.5) / onEdges) * total;
    while (edge < edges.length - 1 && before + lengths[edge] < at) before += lengths[edge++];
    const f = (at - before) / lengths[edge];
    const [a, b] = edges[edge];
    points.push([0, 1, 2].map((axis) => a[axis] + (b[axis] - a[axis]) * f + (random() * 2 - 1) * jitter) as Vec3);
  }
  for (let i = onEdges; i < count; i += 1) {
    const y = culetY + random() * (tableY - culetY);
    const r = bodyRadius(y) * (0.55 + 0.42 * Math.sqrt(random()));
    const angle = random() * 2 * Math.PI;
    points.push([r * Math.cos(angle), y, r * Math.sin(angle)]);
  }
  return points;
}

const angleOf = (x: number, z: number) => {
  const angle = Math.atan2(z, x);
  return angle < 0 ? angle + 2 * Math.PI : angle;
};

function diamondLayout(nodes: readonly DiamondNode[], seed: number): Float32Array {
  const out = new Float32Array(nodes.length * 3);
  const put = (i: number, [x, y, z]: Vec3) => out.set([x, y, z], i * 3);
  const hubs = nodes.flatMap((node, i) => (node.isHub ? [i] : []));
  hubs.forEach((i, h) => {
    const [x, y, z] = hubAnchors[h % hubAnchors.length];
    const widen = 1 + 0.05 * Math.floor(h / hubAnchors.length);
    put(i, [x * widen, y, z * widen]);
  });

  const { of } = groupNumbers(nodes);
  const others = nodes.flatMap((node, i) => (node.isHub ? [] : [i])).sort((a, b) => of[a] - of[b] || a - b);
  const points = diamondPoints(Math.max(1, others.length), seededRandom(seed))
    .map((point) => ({ point, angle: angleOf(point[0], point[2]) }))
    .sort((a, b) => a.angle - b.angle);
  const sines = new Map<number, [number, number]>();
  others.forEach((i, k) => {
    put(i, points[k].point);
    const [s, c] = sines.get(of[i]) ?? [0, 0];
    sines.set(of[i], [s + Math.sin(points[k].angle), c + Math.cos(points[k].angle)]);
  });

  for (const i of hubs) {
    const [s, c] = sines.get(of[i]) ?? [0, 0];
    if (Math.hypot(s, c) < 1e-6) continue;
    const angle = Math.atan2(s, c);
    put(i, [Math.cos(angle), 0.16, Math.sin(angle)]);
  }
  return out;
}

export function computeBrainLayout(nodes: readonly DiamondNode[], links: readonly DiamondLink[], seed = 1337): BrainLayout {
  return { cloud: cloudLayout(nodes, links, seed), diamond: diamondLayout(nodes, seed + 1) };
}

// The blend at t (0: the cloud, 1: the diamond), eased at both ends, written into `out`.
export function morphBrainLayout(layout: BrainLayout, t: number, out: Float32Array): Float32Array {
  const s = clamp(Number.isFinite(t) ? t : 0, 0, 1);
  const p = s * s * (3 - 2 * s);
  for (let i = 0; i < out.length; i += 1) out[i] = layout.cloud[i] + (layout.diamond[i] - layout.cloud[i]) * p;
  return out;
}

// The points ease by time, not by frame: a software renderer at a few frames a second settles
// them as soon as a display at 60 does, and the still picture the idle rule promises follows.
export const settleSeconds = 2.5;
const easeHalfLifeSeconds = 0.16;
// A longer gap between frames (a view just woken) eases no further than this.
const longestEaseStepSeconds = 0.25;
const settledWithin = 1e-4;

// Moves `drawn` towards `target` for a frame `stepSeconds` after the last, `sinceChange` seconds
// after the graph changed; from `settleSeconds` on, the points stand on their places. Answers
// whether any point still moves.
export function easeTowards(drawn: Float32Array, target: Float32Array, stepSeconds: number, sinceChange: number): boolean {
  const share = sinceChange >= settleSeconds ? 1 : 1 - 0.5 ** (Math.min(stepSeconds, longestEaseStepSeconds) / easeHalfLifeSeconds);
  let moving = false;
  for (let i = 0; i < drawn.length; i += 1) {
    const gap = target[i] - drawn[i];
    if (Math.abs(gap) > settledWithin && share < 1) {
      drawn[i] += gap * share;
      moving = true;
    } else drawn[i] = target[i];
  }
  return moving;
}
