import { chimeAtMs } from "./splashTiming";

// The splash's points: scattered over the window at first, gathered into the orb by the time
// the chime plays.
export interface SplashPoint {
  x: number;
  y: number;
  phase: number;
}

export const pointCount = 90;

// Random directions on a sphere shell of radius 0.3 to 1, each with its own phase.
export function makeSplashPoints(random: () => number = Math.random): SplashPoint[] {
  return Array.from({ length: pointCount }, () => {
    const theta = random() * Math.PI * 2;
    const cosPhi = random() * 2 - 1;
    const sinPhi = Math.sqrt(1 - cosPhi * cosPhi);
    const radius = 0.3 + random() * 0.7;
    return { x: radius * sinPhi * Math.cos(theta), y: radius * sinPhi * Math.sin(theta), phase: random() * Math.PI * 2 };
  });
}

export function drawSplashPoints(
  context: CanvasRenderingContext2D,
  points: readonly SplashPoint[],
  elapsedMs: number,
  centre: { x: number; y: number },
  size: { width: number; height: number },
): void {
  const progress = Math.min(1, elapsedMs / (chimeAtMs * 0.85));
  const gathered = Math.min(1, 1.6 * progress);
  const spread = 0.55 * size.width * (1 - gathered) + 0.16 * Math.min(size.width, size.height);
  const seconds = elapsedMs / 1000;
  context.clearRect(0, 0, size.width, size.height);
  context.fillStyle = `rgba(142, 124, 255, ${0.15 + 0.35 * gathered})`;
  for (const point of points) {
    const x = centre.x + point.x * spread + 6 * gathered * Math.sin(0.6 * seconds + point.phase);
    const y = centre.y + point.y * spread * 0.72 + 4 * gathered * Math.cos(0.5 * seconds + point.phase);
    context.beginPath();
    context.arc(x, y, 1.3 + 0.6 * gathered, 0, Math.PI * 2);
    context.fill();
  }
}
