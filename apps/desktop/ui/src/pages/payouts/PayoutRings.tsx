import { useCallback, useLayoutEffect, useRef, useState } from "react";
import { dashedOrbit, glow, haloArc, spark, useHeroCanvas, withColour, type Draw } from "../../components/workspace/heroCanvas";
import { formatCents } from "../../texts/money";
import type { PeriodAnalytics } from "./payoutTypes";
import { bandOpacity, changeLine, leastRadius, ringRadius } from "./ringGeometry";

interface Props {
  analytics: PeriodAnalytics | null;
  entries: number;
  // Shown in the centre while there are no figures.
  noData: string;
}

const pink = "#FF4FD1";
const violet = "#9B6BFF";
const lilac = "#C79BFF";
const mostTicks = 84;

function guide(context: CanvasRenderingContext2D, x: number, y: number, radius: number): void {
  context.strokeStyle = "rgba(255, 255, 255, 0.05)";
  context.lineWidth = 1;
  context.beginPath();
  context.arc(x, y, radius, 0, Math.PI * 2);
  context.stroke();
}

function ring(context: CanvasRenderingContext2D, x: number, y: number, radius: number, colour: string, dashed: boolean): void {
  context.save();
  if (dashed) context.setLineDash([5, 9]);
  context.strokeStyle = colour;
  context.lineWidth = 1.6;
  context.beginPath();
  context.arc(x, y, radius, 0, Math.PI * 2);
  context.stroke();
  context.restore();
}

// The band between the two rings, fading inwards from its outer edge.
function band(context: CanvasRenderingContext2D, x: number, y: number, inner: number, outer: number, colour: string): void {
  if (outer - inner < 0.5) return;
  const gradient = context.createRadialGradient(x, y, inner, x, y, outer);
  gradient.addColorStop(0, withColour(colour, 0.03));
  gradient.addColorStop(1, withColour(colour, bandOpacity(inner, outer)));
  context.fillStyle = gradient;
  context.beginPath();
  context.arc(x, y, outer, 0, Math.PI * 2);
  context.arc(x, y, inner, 0, Math.PI * 2, true);
  context.fill("evenodd");
}

// This month's payouts against last month's as two rings whose areas follow the totals, the
// band between them coloured by which is larger, and one tick per payout of this month.
export function PayoutRings({ analytics, entries, noData }: Props) {
  const label = useRef<HTMLDivElement>(null);
  const [labelSize, setLabelSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = label.current;
    if (!element) return;
    const measure = () => setLabelSize({ width: element.offsetWidth, height: element.offsetHeight });
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const draw = useCallback<Draw>(
    (context, width, height, t) => {
      const x = width / 2;
      const y = height / 2;
      const v = 0.4 * Math.min(width, height);
      for (const share of [0.44, 0.72, 1]) guide(context, x, y, share * v);
      if (!analytics) {
        glow(context, x, y, v, violet, 0.16);
        return "still";
      }
      const { currentTotalCents: current, previousTotalCents: previous } = analytics;
      if (current === 0 && previous === 0) {
        dashedOrbit(context, x, y, 0.86 * v, lilac, t);
        return "drifting";
      }
      const least = leastRadius(labelSize.width, labelSize.height, v);
      const largest = Math.max(current, previous);
      const currentRadius = ringRadius(current, largest, v, least);
      glow(context, x, y, currentRadius * 1.2, lilac, 0.1);
      if (previous > 0) {
        const previousRadius = ringRadius(previous, largest, v, least);
        const inner = Math.min(currentRadius, previousRadius);
        const outer = Math.max(currentRadius, previousRadius);
        band(context, x, y, inner, outer, current >= previous ? pink : violet);
        ring(context, x, y, previousRadius, violet, true);
      }
      ring(context, x, y, currentRadius, lilac, false);
      const head = 0.29 * t - Math.PI / 2;
      haloArc(context, x, y, currentRadius, head - 0.6, head, lilac, 1.8, 0.85);
      spark(context, x + currentRadius * Math.cos(head), y + currentRadius * Math.sin(head), 2.2, lilac);
      const count = Math.min(entries, mostTicks);
      context.strokeStyle = withColour(lilac, 0.55);
      context.lineWidth = 1;
      for (let i = 0; i < count; i += 1) {
        const angle = (i / count) * Math.PI * 2 - Math.PI / 2 + 0.035 * t;
        const from = currentRadius + 4;
        context.beginPath();
        context.moveTo(x + from * Math.cos(angle), y + from * Math.sin(angle));
        context.lineTo(x + (from + 7) * Math.cos(angle), y + (from + 7) * Math.sin(angle));
        context.stroke();
      }
      return "drifting";
    },
    [analytics, entries, labelSize],
  );
  const { containerRef, canvasRef } = useHeroCanvas(draw);

  return (
    <div ref={containerRef} className="mv-payout-rings" data-testid="payout-rings">
      <canvas ref={canvasRef} className="mv-payout-rings__canvas" aria-hidden="true" />
      <div ref={label} className="mv-payout-rings__centre">
        {!analytics ? (
          <span>{noData}</span>
        ) : (
          <>
            <span className="mv-payout-rings__label">Dieser Monat</span>
            <strong className="mv-payout-rings__total">{formatCents(analytics.currentTotalCents)}</strong>
            <span className="mv-payout-rings__note">
              {changeLine(analytics.currentTotalCents, analytics.previousTotalCents, analytics.percentageChange)}
            </span>
          </>
        )}
      </div>
    </div>
  );
}
