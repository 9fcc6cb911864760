import { useEffect, useRef, useState } from "react";
import { scheduleFrames } from "../frameSchedule";
import { prefersReducedMotion } from "../reducedMotion";
import { useInViewport } from "../useInViewport";
import { useUserActivity } from "../useUserActivity";

// The 2D drawings of the business pages' instruments and the hook that runs them. All sizes are
// CSS pixels. A drawing answers how it moves: a value settling is drawn at up to 60 frames a
// second, a slow drift (a wave, a comet) at 10 while the user did something in the last second,
// a still picture once until its values change or the user comes back; nothing is drawn off
// screen or while the page is hidden, and with reduced motion only one still frame. Even ten
// frames a second of a still page cost a software-rendered window most of a core.

export type Motion = "settling" | "drifting" | "still";
export type Draw = (context: CanvasRenderingContext2D, width: number, height: number, t: number) => Motion;

const settlingFps = 60;
const driftingFps = 10;

export function withColour(hex: string, opacity: number): string {
  const alpha = Math.min(1, Math.max(0, opacity));
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(hex);
  const long = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  const parts = short ? short.slice(1).map((c) => c + c) : long ? long.slice(1) : null;
  if (!parts) return hex;
  const [r, g, b] = parts.map((part) => parseInt(part, 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

export function additive(context: CanvasRenderingContext2D, step: () => void): void {
  const before = context.globalCompositeOperation;
  context.globalCompositeOperation = "lighter";
  step();
  context.globalCompositeOperation = before;
}

export function glow(context: CanvasRenderingContext2D, x: number, y: number, radius: number, colour: string, opacity: number): void {
  if (radius <= 0 || opacity <= 0) return;
  const gradient = context.createRadialGradient(x, y, 0, x, y, radius);
  gradient.addColorStop(0, withColour(colour, opacity));
  gradient.addColorStop(0.35, withColour(colour, opacity * 0.45));
  gradient.addColorStop(1, withColour(colour, 0));
  context.fillStyle = gradient;
  context.beginPath();
  context.arc(x, y, radius, 0, Math.PI * 2);
  context.fill();
}

export function spark(context: CanvasRenderingContext2D, x: number, y: number, radius: number, colour: string): void {
  glow(context, x, y, radius * 4.5, colour, 0.16);
  glow(context, x, y, radius * 1.9, colour, 0.4);
  context.fillStyle = "rgba(255, 255, 255, 0.9)";
  context.beginPath();
  context.arc(x, y, radius * 0.42, 0, Math.PI * 2);
  context.fill();
}

export function haloArc(
  context: CanvasRenderingContext2D,
  x: number,
  y: number,
  radius: number,
  from: number,
  to: number,
  colour: string,
  width: number,
  opacity = 1,
): void {
  if (Math.abs(to - from) < 0.0005) return;
  context.lineCap = "round";
  for (const [scale, share] of [
    [3.2, 0.18],
    [1, 0.95],
  ] as const) {
    context.strokeStyle = withColour(colour, opacity * share);
    context.lineWidth = width * scale;
    context.beginPath();
    context.arc(x, y, radius, from, to);
    context.stroke();
  }
}

export function track(context: CanvasRenderingContext2D, x: number, y: number, radius: number): void {
  context.strokeStyle = "rgba(255, 255, 255, 0.055)";
  context.lineWidth = 1;
  context.beginPath();
  context.arc(x, y, radius, 0, Math.PI * 2);
  context.stroke();
}

export function glowRing(context: CanvasRenderingContext2D, x: number, y: number, radius: number, colour: string): void {
  for (const [width, opacity] of [
    [7, 0.07],
    [1.4, 0.22],
  ] as const) {
    context.strokeStyle = withColour(colour, opacity);
    context.lineWidth = width;
    context.beginPath();
    context.arc(x, y, radius, 0, Math.PI * 2);
    context.stroke();
  }
}

// A dashed orbit with a comet running round it; answers the pulse of its opacity.
export function dashedOrbit(context: CanvasRenderingContext2D, x: number, y: number, radius: number, colour: string, t: number): number {
  const pulse = 0.5 + 0.5 * Math.sin(0.62 * t);
  context.save();
  context.setLineDash([3, 11]);
  context.strokeStyle = withColour(colour, 0.25 + 0.35 * pulse);
  context.lineWidth = 1;
  context.beginPath();
  context.arc(x, y, radius, 0, Math.PI * 2);
  context.stroke();
  context.restore();
  const head = 0.24 * t - Math.PI / 2;
  haloArc(context, x, y, radius, head - 0.5, head, colour, 1.6, 0.8);
  spark(context, x + radius * Math.cos(head), y + radius * Math.sin(head), 2.2, colour);
  return pulse;
}

export function ticks(context: CanvasRenderingContext2D, x: number, y: number, radius: number, count: number, length: number, colour: string): void {
  context.strokeStyle = colour;
  context.lineWidth = 1;
  for (let i = 0; i < count; i += 1) {
    const angle = (i / count) * Math.PI * 2 - Math.PI / 2;
    context.beginPath();
    context.moveTo(x + radius * Math.cos(angle), y + radius * Math.sin(angle));
    context.lineTo(x + (radius + length) * Math.cos(angle), y + (radius + length) * Math.sin(angle));
    context.stroke();
  }
}

// A canvas sized to its container that runs `draw`; a new draw function (new values) draws at
// once. The drift's clock stands while the canvas rests and goes on from there.
export function useHeroCanvas(draw: Draw) {
  const containerRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const near = useInViewport(containerRef);
  const active = useUserActivity();
  const [still] = useState(prefersReducedMotion);
  const elapsed = useRef(0);
  const [size, setSize] = useState({ width: 0, height: 0 });

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const measure = () => setSize({ width: container.clientWidth, height: container.clientHeight });
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(container);
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext("2d");
    if (!canvas || !context || !near || size.width === 0 || size.height === 0) return;
    const ratio = Math.min(2, window.devicePixelRatio || 1);
    canvas.width = Math.round(size.width * ratio);
    canvas.height = Math.round(size.height * ratio);
    const paint = (t: number) => {
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      context.clearRect(0, 0, size.width, size.height);
      return draw(context, size.width, size.height, t);
    };
    if (still) {
      paint(0);
      return;
    }
    let last: number | null = null;
    const frames = scheduleFrames((now) => {
      if (active && last !== null) elapsed.current += (now - last) / 1000;
      last = now;
      const motion = paint(elapsed.current);
      return motion === "settling" ? settlingFps : motion === "drifting" && active ? driftingFps : 0;
    });
    return () => frames.stop();
  }, [draw, near, size, still, active]);

  return { containerRef, canvasRef };
}
