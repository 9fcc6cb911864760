import { useCallback, useRef } from "react";
import {
  additive,
  dashedOrbit,
  glow,
  glowRing,
  haloArc,
  spark,
  track,
  useHeroCanvas,
  withColour,
  type Draw,
} from "../../components/workspace/heroCanvas";
import { formatCents } from "../../texts/money";
import type { CashflowSummary } from "./bankingTypes";

interface Props {
  summary: CashflowSummary | null;
  score: number | null;
  // Shown in the centre while there are no figures.
  noData: string;
}

const pink = "#FF4FD1";
const violet = "#8A00FF";
const lilac = "#C79BFF";

// How full the vessel is: the margin's share, nothing without a margin or with a loss.
export function fillLevel(summary: CashflowSummary | null): number {
  if (!summary || summary.marginPct === null || summary.netCashflowCents < 0) return 0;
  return Math.min(1, Math.max(0, summary.marginPct / 100));
}

// The vessel's own texts are German in both interface languages.
export function centreLine(summary: CashflowSummary): string {
  if (summary.marginPct === null) return "Marge nicht berechenbar";
  if (summary.netCashflowCents < 0) return "Ausgaben über Einnahmen";
  return `${summary.marginPct.toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 })}% Marge`;
}

const empty = (summary: CashflowSummary) => summary.netCashflowCents === 0 && summary.marginPct === null;

// The month's cash flow as a glowing vessel filled to its margin, the readiness score on the
// outer track; the surface drifts slowly, and a new level is reached in a short rise.
export function CashflowVessel({ summary, score, noData }: Props) {
  const shown = useRef({ level: 0, score: 0 });
  const draw = useCallback<Draw>(
    (context, width, height, t) => {
      const x = width / 2;
      const y = height / 2;
      const m = 0.32 * Math.min(width, height);
      const outer = 1.24 * m;
      track(context, x, y, outer);
      if (!summary) {
        glow(context, x, y, m, violet, 0.18);
        return "still";
      }
      if (empty(summary)) {
        dashedOrbit(context, x, y, m, lilac, t);
        return "drifting";
      }
      const target = fillLevel(summary);
      const targetScore = (score ?? 0) / 100;
      const state = shown.current;
      state.level += (target - state.level) * 0.12;
      state.score += (targetScore - state.score) * 0.12;
      const settling = Math.abs(target - state.level) > 0.002 || Math.abs(targetScore - state.score) > 0.002;
      if (!settling) {
        state.level = target;
        state.score = targetScore;
      }
      glow(context, x, y, m * 1.15, pink, 0.12);
      if (state.level > 0) {
        context.save();
        context.beginPath();
        context.arc(x, y, m - 2, 0, Math.PI * 2);
        context.clip();
        const surface = y + m - 2 * m * state.level;
        const amplitude = Math.min(5, 0.045 * m);
        const gradient = context.createLinearGradient(0, y + m, 0, y - m);
        gradient.addColorStop(0, withColour(violet, 0.85));
        gradient.addColorStop(1, withColour(pink, 0.85));
        context.fillStyle = gradient;
        context.beginPath();
        context.moveTo(x - m, y + m);
        for (let i = 0; i <= 48; i += 1) {
          const u = -1 + (2 * i) / 48;
          const wave = Math.sin(2.6 * u + 0.7 * t) + 0.4 * Math.sin(5.1 * u - 0.45 * t);
          context.lineTo(x + u * m, surface + amplitude * wave);
        }
        context.lineTo(x + m, y + m);
        context.closePath();
        context.fill();
        context.restore();
      }
      glowRing(context, x, y, m, pink);
      if (summary.netCashflowCents < 0) haloArc(context, x, y, 1.06 * m, 0.18 * Math.PI, 0.82 * Math.PI, violet, 2);
      if (score !== null && state.score > 0) {
        const end = -Math.PI / 2 + state.score * Math.PI * 2;
        additive(context, () => haloArc(context, x, y, outer, -Math.PI / 2, end, lilac, 2.2));
        spark(context, x + outer * Math.cos(end), y + outer * Math.sin(end), 2.4, "#ffffff");
      }
      if (!summary.complete) {
        context.save();
        context.setLineDash([4, 8]);
        context.strokeStyle = withColour(lilac, 0.35);
        context.lineWidth = 1;
        context.beginPath();
        context.arc(x, y, 1.12 * outer, 0, Math.PI * 2);
        context.stroke();
        context.restore();
      }
      // Only the liquid's surface drifts.
      return settling ? "settling" : state.level > 0 ? "drifting" : "still";
    },
    [summary, score],
  );
  const { containerRef, canvasRef } = useHeroCanvas(draw);
  return (
    <div ref={containerRef} className="mv-banking-vessel" data-testid="banking-vessel">
      <canvas ref={canvasRef} className="mv-banking-vessel__canvas" aria-hidden="true" />
      <div className="mv-banking-vessel__centre">
        {!summary ? (
          <span>{noData}</span>
        ) : empty(summary) ? (
          <span className="mv-banking-vessel__note">noch kein Kontoauszug importiert</span>
        ) : (
          <>
            <span className="mv-banking-vessel__label">Netto-Cashflow</span>
            <strong className="mv-banking-vessel__net">{formatCents(summary.netCashflowCents)}</strong>
            <span className="mv-banking-vessel__note">{centreLine(summary)}</span>
          </>
        )}
      </div>
    </div>
  );
}
