// Seeded value noise on the integer lattice for the procedural scenes: smooth, -1..1, the same
// on every run. The fractal sum shapes stones, the ridged one the folds of the brain.

function hash(x: number, y: number, z: number, seed: number): number {
  let h = Math.imul(x, 0x27d4eb2d) ^ Math.imul(y, 0x165667b1) ^ Math.imul(z, 0x1b873593) ^ Math.imul(seed, 0x9e3779b1);
  h = Math.imul(h ^ (h >>> 15), 0x85ebca6b);
  h = Math.imul(h ^ (h >>> 13), 0xc2b2ae35);
  return ((h ^ (h >>> 16)) >>> 0) / 4294967295;
}

const fade = (t: number) => t * t * (3 - 2 * t);
const mix = (a: number, b: number, t: number) => a + (b - a) * t;

export function valueNoise(x: number, y: number, z: number, seed: number): number {
  const ix = Math.floor(x);
  const iy = Math.floor(y);
  const iz = Math.floor(z);
  const u = fade(x - ix);
  const v = fade(y - iy);
  const w = fade(z - iz);
  const corner = (dx: number, dy: number, dz: number) => hash(ix + dx, iy + dy, iz + dz, seed);
  const near = mix(mix(corner(0, 0, 0), corner(1, 0, 0), u), mix(corner(0, 1, 0), corner(1, 1, 0), u), v);
  const far = mix(mix(corner(0, 0, 1), corner(1, 0, 1), u), mix(corner(0, 1, 1), corner(1, 1, 1), u), v);
  return mix(near, far, w) * 2 - 1;
}

// Octaves at amplitude 0.55, each 0.52 of the one before at 2.15 times the frequency.
export function fractalNoise(x: number, y: number, z: number, seed: number, octaves: number): number {
  let sum = 0;
  let amplitude = 0.55;
  let frequency = 1;
  for (let k = 0; k < octaves; k += 1) {
    sum += amplitude * valueNoise(x * frequency, y * frequency, z * frequency, seed + 101 * k);
    amplitude *= 0.52;
    frequency *= 2.15;
  }
  return sum;
}

// (1 - |n|)² over the octaves, 0..1: high along the noise's zero lines, the ridges.
export function ridgedNoise(x: number, y: number, z: number, seed: number, octaves: number): number {
  let sum = 0;
  let total = 0;
  let amplitude = 0.62;
  let frequency = 1;
  for (let k = 0; k < octaves; k += 1) {
    const n = valueNoise(x * frequency, y * frequency, z * frequency, seed + 131 * k);
    sum += amplitude * (1 - Math.abs(n)) ** 2;
    total += amplitude;
    amplitude *= 0.5;
    frequency *= 2.05;
  }
  return total > 0 ? sum / total : 0;
}
