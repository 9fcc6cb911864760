import type { TrendPoint } from "./homeRules";

const width = 240;
const height = 56;

// A smooth path through the points: cubic segments whose control points lie a sixth of the
// neighbouring differences away.
export function smoothPath(points: readonly { x: number; y: number }[]): string {
  if (points.length === 0) return "";
  let path = `M${points[0].x.toFixed(2)} ${points[0].y.toFixed(2)}`;
  for (let i = 0; i < points.length - 1; i += 1) {
    const p0 = points[Math.max(0, i - 1)];
    const p1 = points[i];
    const p2 = points[i + 1];
    const p3 = points[Math.min(points.length - 1, i + 2)];
    const c1 = { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 };
    const c2 = { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 };
    path += ` C${c1.x.toFixed(2)} ${c1.y.toFixed(2)} ${c2.x.toFixed(2)} ${c2.y.toFixed(2)} ${p2.x.toFixed(2)} ${p2.y.toFixed(2)}`;
  }
  return path;
}

// A pane's 14 weeks: bars while every value is at least 0, a line once one is negative; flat
// placeholder bars while there is nothing.
export function TrendSparkline({ points, colour, light }: { points: readonly TrendPoint[] | null; colour: string; light: string }) {
  const values = points?.map((p) => p.value) ?? [];
  const label = values.length === 0 ? "Noch keine Daten" : "Trendverlauf";
  if (values.length === 0) {
    const slot = width / 14;
    return (
      <svg className="mv-home-trend" viewBox={`0 0 ${width} ${height}`} role="img" aria-label={label}>
        {Array.from({ length: 14 }, (_, k) => (
          <rect key={k} x={k * slot + slot * 0.28} y={height - 4.5} width={slot * 0.44} height={4.5} fill={colour} opacity={0.26} rx={1} />
        ))}
      </svg>
    );
  }
  if (values.some((v) => v < 0)) {
    const low = Math.min(...values);
    const high = Math.max(...values);
    const span = high - low;
    const step = values.length > 1 ? width / (values.length - 1) : 0;
    const y = (v: number) => (span === 0 ? height / 2 : height - 4 - ((v - low) / span) * (height - 8));
    const line = smoothPath(values.map((v, k) => ({ x: k * step, y: y(v) })));
    const last = values.length - 1;
    return (
      <svg className="mv-home-trend" viewBox={`0 0 ${width} ${height}`} role="img" aria-label={label}>
        <path d={`${line} L${last * step} ${height} L0 ${height} Z`} fill={light} opacity={0.18} />
        <path d={line} fill="none" stroke={colour} strokeWidth={2} opacity={span === 0 ? 0.5 : 1} />
        <circle cx={last * step} cy={y(values[last])} r={3} fill={light} />
      </svg>
    );
  }
  const slot = width / values.length;
  const max = Math.max(...values);
  return (
    <svg className="mv-home-trend" viewBox={`0 0 ${width} ${height}`} role="img" aria-label={label}>
      {values.map((v, k) => {
        const h = v === 0 || max === 0 ? 3 : Math.max(5, (v / max) * (height - 4));
        return <rect key={k} x={k * slot + slot * 0.28} y={height - h} width={slot * 0.44} height={h} fill={colour} rx={1} />;
      })}
    </svg>
  );
}
