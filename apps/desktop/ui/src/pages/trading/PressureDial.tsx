import { useCallback } from "react";
import { glow, track, useHeroCanvas, withColour, type Draw } from "../../components/workspace/heroCanvas";
import { dialRadius, dialTexts, glowRadius, longShare, mostTicks } from "./dialGeometry";
import type { InstrumentAnalysis } from "./tradingTypes";

const magenta = "#FF00FF";
const violet = "#8A5CFF";
const top = -Math.PI / 2;

function arc(context: CanvasRenderingContext2D, x: number, y: number, radius: number, from: number, to: number, colour: string, width: number, strength: number) {
  if (to - from <= 0) return;
  context.strokeStyle = withColour(colour, strength);
  context.lineWidth = width;
  context.lineCap = "butt";
  context.beginPath();
  context.arc(x, y, radius, from, to);
  context.stroke();
}

// The long against the short pressure as two arcs from the top clockwise, a knob where they
// meet, one tick per candle turning slowly outside, and a centre glow that grows with the
// confidence.
export function PressureDial({ analysis }: { analysis: InstrumentAnalysis | null }) {
  const draw = useCallback<Draw>(
    (context, width, height, t) => {
      const x = width / 2;
      const y = height / 2;
      const { radius, ring } = dialRadius(width, height);
      context.strokeStyle = "rgba(255, 255, 255, 0.07)";
      context.lineWidth = ring;
      context.beginPath();
      context.arc(x, y, radius, 0, Math.PI * 2);
      context.stroke();
      track(context, x, y, radius + ring);
      if (!analysis) {
        glow(context, x, y, glowRadius(radius, null), violet, 0.18);
        return "still";
      }
      const ticks = Math.min(analysis.candleCount, mostTicks);
      context.strokeStyle = withColour(magenta, 0.4);
      context.lineWidth = 1;
      for (let i = 0; i < ticks; i += 1) {
        const angle = (i / ticks) * Math.PI * 2 + top + 0.035 * t;
        const from = radius + ring / 2 + 4;
        context.beginPath();
        context.moveTo(x + from * Math.cos(angle), y + from * Math.sin(angle));
        context.lineTo(x + (from + 6) * Math.cos(angle), y + (from + 6) * Math.sin(angle));
        context.stroke();
      }
      const share = longShare(analysis.longPressurePct, analysis.shortPressurePct);
      const gap = (1.2 * ring) / radius;
      const boundary = top + share * Math.PI * 2;
      const longStrength = analysis.momentum === "bearish" ? 0.62 : 1;
      const shortStrength = analysis.momentum === "bullish" ? 0.62 : 1;
      if (share > 0) arc(context, x, y, radius, top + gap / 2, boundary - gap / 2, magenta, ring, longStrength);
      if (share < 1) arc(context, x, y, radius, boundary + gap / 2, top + Math.PI * 2 - gap / 2, violet, ring, shortStrength);
      context.fillStyle = "#FFFFFF";
      context.beginPath();
      context.arc(x + radius * Math.cos(boundary), y + radius * Math.sin(boundary), ring * 0.55, 0, Math.PI * 2);
      context.fill();
      glow(context, x, y, glowRadius(radius, analysis.confidencePct), magenta, 0.12 + 0.3 * ((analysis.confidencePct ?? 0) / 100));
      return ticks > 0 ? "drifting" : "still";
    },
    [analysis],
  );
  const { containerRef, canvasRef } = useHeroCanvas(draw);
  const texts = dialTexts(analysis);

  return (
    <div ref={containerRef} className="mv-trading-dial" data-testid="pressure-dial">
      <canvas ref={canvasRef} className="mv-trading-dial__canvas" aria-hidden="true" />
      <div className={analysis ? "mv-trading-dial__centre" : "mv-trading-dial__centre mv-trading-dial__centre--empty"}>
        <strong className={analysis ? "mv-trading-dial__title" : "mv-trading-dial__empty"}>{texts.title}</strong>
        {texts.shares && <span className="mv-trading-dial__shares">{texts.shares}</span>}
        {texts.confidence && <span className="mv-trading-dial__confidence">{texts.confidence}</span>}
      </div>
    </div>
  );
}
