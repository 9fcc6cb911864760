import { fractalNoise } from "../scenes/valueNoise";
import { add, clamp01, distance, normalised, scaled, smoothstep, type Vec3 } from "../scenes/vectors";
import { seededRandom } from "../seededRandom";

// The crystal scene's smaller parts, pure and seeded: the raw stone's rough skin, the chips
// that break off it, the node network on the crystal, the orbiting shards and the camera's
// framing. The scene only turns them into meshes.

// Every vertex moves outward by the stone's noise; the answer is the vertex colours, from grey
// in the hollows to white on the bumps. The same position always moves the same way, so faces
// that share a corner stay joined.
export function roughenStone(positions: Float32Array, seed = 4242): Float32Array {
  const colours = new Float32Array(positions.length);
  for (let k = 0; k < positions.length; k += 3) {
    const at: Vec3 = [positions[k], positions[k + 1], positions[k + 2]];
    const n = (f: number, s: number) => fractalNoise(at[0] * f, at[1] * f, at[2] * f, s, 2);
    const sum = 0.58 * n(5.5, seed) + 0.26 * n(18.7, seed + 900) + 0.16 * n(44, seed + 1700);
    const moved = add(at, normalised(at), 0.045 * (sum - 0.18));
    positions.set(moved, k);
    const white = clamp01((sum + 0.5) * 0.9);
    colours.set([0.62 + 0.38 * white, 0.6 + 0.4 * white, 0.66 + 0.34 * white], k);
  }
  return colours;
}

export interface CrystalNetwork {
  nodes: { at: Vec3; shell: boolean; colour: string; period: number }[];
  links: [Vec3, Vec3][];
  surfaceCount: number;
}

const nodeColours = ["#FF33FF", "#AA33FF", "#D9AAFF"];

// 14 points spread by farthest-point sampling from the highest vertex; the first ones sit on
// the crystal, the rest float on shells around it, each tied to the point it rose from.
export function crystalNetwork(vertices: readonly Vec3[], radius: number, count = 14): CrystalNetwork {
  const picked: number[] = [vertices.reduce((top, v, k) => (v[1] > vertices[top][1] ? k : top), 0)];
  const nearest = vertices.map((v) => distance(v, vertices[picked[0]]));
  while (picked.length < Math.min(count, vertices.length)) {
    const far = nearest.reduce((best, d, k) => (d > nearest[best] ? k : best), 0);
    picked.push(far);
    vertices.forEach((v, k) => (nearest[k] = Math.min(nearest[k], distance(v, vertices[far]))));
  }
  const surfaceCount = Math.max(2, Math.round(count * 0.58));
  const nodes = picked.map((index, k) => {
    const shell = k >= surfaceCount;
    const source = vertices[index];
    return {
      at: shell ? scaled(normalised(source), radius * (1.09 + 0.055 * (k % 4))) : source,
      shell,
      colour: nodeColours[k % 3],
      period: shell ? 2.6 + 0.5 * (k % 4) : 2.2 + 0.4 * (k % 5),
    };
  });
  const surface = nodes.slice(0, surfaceCount);
  const links: [Vec3, Vec3][] = [];
  nodes.forEach((node, k) => node.shell && links.push([vertices[picked[k]], node.at]));
  if (surface.length >= 3) surface.forEach((node, k) => k + 2 < surface.length && links.push([node.at, surface[k + 2].at]));
  if (surface.length >= 5) surface.forEach((node, k) => k % 2 === 0 && k + 3 < surface.length && links.push([node.at, surface[k + 3].at]));
  nodes.slice(surfaceCount).forEach((node, k) => links.push([node.at, surface[(3 * k + 1) % surface.length].at]));
  return { nodes, links, surfaceCount };
}

// A light dot on a link at time t: 82 % of its period moving, fading in over the first 12 %,
// flashing at the target between 80 % and 95 %.
export function linkDot(t: number, period: number): { along: number; opacity: number; flash: number } {
  const phase = (((t / period) % 1) + 1) % 1;
  const flash = phase >= 0.8 && phase <= 0.95 ? Math.sin(((phase - 0.8) / 0.15) * Math.PI) : 0;
  return { along: Math.min(1, phase / 0.82), opacity: phase < 0.82 ? clamp01(phase / 0.12) : 0, flash };
}

// A walker hops between neighbouring surface nodes: 3.2 s moving (smoothstep), 1.6 s resting
// with a flash; the walkers alternate their directions.
export function walkerAt(walker: number, t: number, surfaceCount: number): { from: number; to: number; along: number; flash: number } {
  const hop = Math.floor(t / 4.8);
  const phase = t - hop * 4.8;
  const direction = walker % 2 === 0 ? 1 : -1;
  const wrap = (n: number) => ((n % surfaceCount) + surfaceCount) % surfaceCount;
  const from = wrap(walker * 2 + direction * hop);
  return { from, to: wrap(from + direction), along: smoothstep(0, 3.2, phase), flash: phase >= 3.2 ? Math.sin(((phase - 3.2) / 1.6) * Math.PI) : 0 };
}

const orbitFactors = [1.14, 1.22, 1.34, 1.4, 1.48, 1.58, 1.62, 1.72, 1.8, 1.9, 2, 2.12, 2.24, 2.34];
const shardScales = [1.35, 1.2, 1.05, 0.95, 0.85, 0.8, 0.72, 0.66, 0.6, 0.54, 0.48, 0.42, 0.36, 0.3];

export interface Shard {
  size: number;
  orbitFactor: number; // times the crystal's radius
  scale: number;
  speed: number; // rad/s at progress 0
  start: number;
  tilt: number;
  fadeAt: number;
  persistent: boolean;
}

export function orbitingShards(): Shard[] {
  return orbitFactors.map((factor, k) => {
    const random = seededRandom(6100 + 37 * k);
    return {
      size: 0.05 + random() * 0.05,
      orbitFactor: factor * (0.95 + random() * 0.1),
      scale: shardScales[k] * (0.9 + random() * 0.2),
      speed: 0.04 + random() * 0.05,
      start: random() * 2 * Math.PI,
      tilt: (random() - 0.5) * 0.5,
      fadeAt: 0.32 + random() * 0.5,
      persistent: k < 3,
    };
  });
}

// How much of a shard shows at progress p: the first three stay, fading to 0.4 at the top.
export const shardVisibility = (shard: Shard, p: number) =>
  shard.persistent ? Math.max(0.3, 1 - 0.6 * p) : 1 - smoothstep(shard.fadeAt - 0.07, shard.fadeAt + 0.07, p);

export interface Chip {
  breakAt: number;
  angle: number;
  height: number;
  spin: Vec3;
}

export function stoneChips(): Chip[] {
  const random = seededRandom(4400);
  return Array.from({ length: 5 }, (_, k) => ({
    breakAt: 0.06 + (k / 5) * 0.5 + random() * 0.1,
    angle: (k / 5) * 2 * Math.PI + random(),
    height: -0.15 - random() * 0.7,
    spin: [random() * 6, random() * 6, random() * 6],
  }));
}

// Where a chip stands at progress p: 0 while on the stone, 1 once it has flown 0.55 and faded.
export const chipFlight = (chip: Chip, p: number) => clamp01((p - chip.breakAt) / 0.12);

export function chipOffset(chip: Chip, flight: number): Vec3 {
  const out: Vec3 = normalised([Math.cos(chip.angle), 0.3, Math.sin(chip.angle)]);
  return scaled(out, 0.55 * flight);
}

// The camera's distance for a field of view of 32° and the shift that centres what it shows:
// the crystal (bounding radius and half height, already scaled) and, while it shows, the stone
// from its bottom to its top.
export function cameraFraming(radius: number, halfHeight: number, stone: { top: number; bottom: number } | null): { distance: number; shift: number } {
  const low = Math.min(-halfHeight, stone?.bottom ?? -halfHeight);
  const high = Math.max(halfHeight, stone?.top ?? halfHeight);
  const h = (high - low) / 2;
  return { distance: (Math.max(radius, 1.24 * radius, h) * 1.28 + 0.16) / Math.tan((16 * Math.PI) / 180), shift: -(high + low) / 2 };
}
