import type { CSSProperties } from "react";
import { Badge } from "../Badge";
import { moduleColours, type ModuleAccent } from "../moduleColours";
import { MetricReadout, type MetricReadoutProps } from "./MetricReadout";
import { percentText } from "../../texts/percent";

export interface InsightGoal {
  label: string;
  current: number;
  target: number;
  unit: string;
}

interface Props {
  accent: ModuleAccent;
  metrics: MetricReadoutProps[];
  goal?: InsightGoal;
  recommendation?: string | null;
}

const germanNumber = (value: number) => new Intl.NumberFormat("de-DE").format(value);

// The share of a goal reached, clamped to 0…100; a target of 0 or less has none.
export const goalPercent = (goal: InsightGoal) =>
  goal.target > 0 ? Math.min(100, Math.max(0, (goal.current / goal.target) * 100)) : null;

// The frame's own texts are German in both interface languages.
export function InsightCard({ accent, metrics, goal, recommendation }: Props) {
  const percent = goal ? goalPercent(goal) : null;
  return (
    <div className="mv-insight" style={{ "--mv-insight-accent": moduleColours[accent].primary } as CSSProperties}>
      <header className="mv-insight__head">
        <span className="mv-insight__title">KI-Einblick</span>
        <Badge tone="neutral">Live</Badge>
      </header>
      <div className="mv-insight__metrics">
        {metrics.map((metric) => (
          <MetricReadout key={metric.label} {...metric} size="md" />
        ))}
      </div>
      {goal && (
        <div className="mv-insight__goal">
          <span className="mv-insight__goal-label">{goal.label}</span>
          <span>
            {germanNumber(goal.current)} / {germanNumber(goal.target)} {goal.unit}
          </span>
          <span className="mv-insight__bar">
            <span className="mv-insight__fill" style={{ width: `${percent ?? 0}%` }} />
          </span>
          {percent !== null && <span>{percentText(percent)} erreicht</span>}
        </div>
      )}
      <div className="mv-insight__recommendation">
        <span className="mv-insight__subtitle">Empfehlung</span>
        <p>{recommendation || "Noch nicht genug Daten für eine verlässliche Empfehlung."}</p>
      </div>
    </div>
  );
}
