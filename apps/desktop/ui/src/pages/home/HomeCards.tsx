import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import type { PeriodAnalytics } from "./useHomeData";
import type { TrendPoint } from "./homeRules";
import { smoothPath } from "./TrendSparkline";
import { BrainHero3D } from "../../components/scenes/BrainHero3D";
import { formatCents } from "../../texts/money";
import { changeText } from "../../texts/percent";

export interface BrainGraph {
  nodes: unknown[];
  edges: unknown[];
}

const brainSize = 124;

// Without WebGL: the graph's nodes as dots on a ring, joined where the graph joins them.
function FlatBrain({ nodes }: { nodes: number }) {
  const shown = Math.min(nodes, 24);
  const dot = (k: number) => {
    const angle = (k / Math.max(shown, 1)) * 2 * Math.PI - Math.PI / 2;
    return { x: 62 + Math.cos(angle) * 44, y: 62 + Math.sin(angle) * 44 };
  };
  return (
    <svg width={brainSize} height={brainSize} viewBox="0 0 124 124" aria-hidden="true">
      <circle cx={62} cy={62} r={50} fill="none" stroke="#8A3BEE" strokeOpacity={0.35} />
      {Array.from({ length: shown }, (_, k) => {
        const a = dot(k);
        const b = dot((k + 2) % shown);
        return <line key={`l${k}`} x1={a.x} y1={a.y} x2={b.x} y2={b.y} stroke="#FF6BEF" strokeOpacity={0.25} />;
      })}
      {Array.from({ length: shown }, (_, k) => (
        <circle key={k} cx={dot(k).x} cy={dot(k).y} r={3} fill="#FF6BEF" />
      ))}
    </svg>
  );
}

const countOf = (item: unknown) => {
  const count = typeof item === "object" && item !== null ? (item as { count?: unknown }).count : undefined;
  return typeof count === "number" ? count : 0;
};
const isOrganisation = (node: unknown) => typeof node === "object" && node !== null && (node as { id?: unknown }).id === "organization";

// What the graph holds of the owner's own data: the modules with records and the links that
// join records. The modules and the organisation are there from the first start, empty.
export function brainFigures(graph: BrainGraph | null): { nodes: number; edges: number } {
  if (!graph) return { nodes: 0, edges: 0 };
  return {
    nodes: graph.nodes.filter((node) => !isOrganisation(node) && countOf(node) > 0).length,
    edges: graph.edges.filter((edge) => countOf(edge) > 0).length,
  };
}

// The multi-brain in small: the procedural brain turning beside the graph's figures.
export function BrainMiniCard({ graph }: { graph: BrainGraph | null }) {
  const navigate = useNavigate();
  const { nodes, edges } = brainFigures(graph);
  return (
    <button type="button" className="mv-home-brain" aria-label="Multi-Brain öffnen" onClick={() => navigate("/brain")}>
      <BrainHero3D size={brainSize} quality="low" interactive={false} fallback={<FlatBrain nodes={nodes} />} />
      <span className="mv-home-brain__label">Multi-Brain</span>
      <span className="mv-home-brain__detail">{nodes === 0 ? "Noch keine Verknüpfungen" : `${nodes} Knoten · ${edges} Verknüpfungen`}</span>
    </button>
  );
}

// "Payouts, 14 Wochen": the month's total, its change and the weekly line.
export function KpiTrendCard({ payouts, trend, locale }: { payouts: PeriodAnalytics | null; trend: TrendPoint[]; locale: string }) {
  const { t } = useTranslation("home");
  const width = 300;
  const height = 44;
  const pad = 14;
  const values = trend.map((p) => p.value);
  const low = Math.min(...values);
  const high = Math.max(...values);
  const step = values.length > 1 ? (width - 2 * pad) / (values.length - 1) : 0;
  const y = (v: number) => (high === low ? height / 2 : height - 4 - ((v - low) / (high - low)) * (height - 8));
  const change = payouts?.percentageChange;
  return (
    <div className="mv-home-kpi">
      <span className="mv-home-kpi__title">{t("payoutCard")}</span>
      <span className="mv-home-kpi__value">{payouts ? formatCents(payouts.currentTotalCents, "EUR", locale) : "—"}</span>
      {change !== null && change !== undefined && (
        <span className={change >= 0 ? "mv-home-kpi__up" : "mv-home-kpi__down"}>
          {changeText(change)}
        </span>
      )}
      {values.length === 0 ? (
        <span className="mv-settings-muted">Noch keine Daten</span>
      ) : (
        <svg viewBox={`0 0 ${width} ${height + 14}`} className="mv-home-kpi__chart" aria-hidden="true">
          <path d={smoothPath(values.map((v, k) => ({ x: pad + k * step, y: y(v) })))} fill="none" stroke="#B07CFF" strokeWidth={2} />
          {trend.map((point, k) =>
            k % 3 === 0 ? (
              <text key={k} x={pad + k * step} y={height + 12} fontSize={8} textAnchor="middle" fill="currentColor" opacity={0.6}>
                {point.label}
              </text>
            ) : null,
          )}
        </svg>
      )}
    </div>
  );
}
