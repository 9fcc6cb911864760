import type { BadgeTone } from "../../../components/Badge";
import { classNames } from "../../../components/classNames";

// One counted figure of the console; a tone colours it when it calls for attention.
export function StatTile({ label, value, hint, tone }: { label: string; value: number; hint?: string; tone?: BadgeTone }) {
  return (
    <div className={classNames("mv-admin__stat", tone && `mv-admin__stat--${tone}`)}>
      <span className="mv-admin__stat-value">{value}</span>
      <span className="mv-admin__stat-label">{label}</span>
      {hint && <small className="mv-settings-muted">{hint}</small>}
    </div>
  );
}
