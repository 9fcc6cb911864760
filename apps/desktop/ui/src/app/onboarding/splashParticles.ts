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

// One frame of the points: where each dot stands, in CSS pixels, and how all of them look.
export interface SplashFrame {
  dots: { x: number; y: number }[];
  radius: number;
  alpha: number;
}

export function placeSplashPoints(
  points: readonly SplashPoint[],
  elapsedMs: number,
  centre: { x: number; y: number },
  size: { width: number; height: number },
): SplashFrame {
  const progress = Math.min(1, elapsedMs / (chimeAtMs * 0.85));
  const gathered = Math.min(1, 1.6 * progress);
  const spread = 0.55 * size.width * (1 - gathered) + 0.16 * Math.min(size.width, size.height);
  const seconds = elapsedMs / 1000;
  const dots = points.map((point) => ({
    x: centre.x + point.x * spread + 6 * gathered * Math.sin(0.6 * seconds + point.phase),
    y: centre.y + point.y * spread * 0.72 + 4 * gathered * Math.cos(0.5 * seconds + point.phase),
  }));
  return { dots, radius: 1.3 + 0.6 * gathered, alpha: 0.15 + 0.35 * gathered };
}

// The points are drawn twenty times a second: they move smoothly enough at that rate, and a
// software-rendered window spends most of the splash painting the window-sized canvas anew.
export const particleFrameMs = 50;

// Once gathered the points drift a few pixels a second: most display frames would move no dot
// by a visible step, and a redraw of the window-sized canvas is the splash's dearest work.
const visibleStep = 0.25;

export function splashFrameChanged(drawn: SplashFrame | null, next: SplashFrame): boolean {
  if (!drawn || drawn.dots.length !== next.dots.length) return true;
  if (drawn.radius !== next.radius || drawn.alpha !== next.alpha) return true;
  return next.dots.some((dot, i) => Math.abs(dot.x - drawn.dots[i].x) >= visibleStep || Math.abs(dot.y - drawn.dots[i].y) >= visibleStep);
}

export function drawSplashFrame(context: CanvasRenderingContext2D, frame: SplashFrame, size: { width: number; height: number }): void {
  context.clearRect(0, 0, size.width, size.height);
  context.fillStyle = `rgba(142, 124, 255, ${frame.alpha})`;
  for (const dot of frame.dots) {
    context.beginPath();
    context.arc(dot.x, dot.y, frame.radius, 0, Math.PI * 2);
    context.fill();
  }
}
