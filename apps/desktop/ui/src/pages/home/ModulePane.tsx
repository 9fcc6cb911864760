import type { CSSProperties, Ref } from "react";
import type { TrendPoint } from "./homeRules";
import { headlineFont, splitAmountUnit } from "./homeRules";
import { TrendSparkline } from "./TrendSparkline";

export type PaneStatus = "live" | "connected" | "offline" | "ready" | "error";

export const paneStatusWords: Record<PaneStatus, string> = {
  live: "live",
  connected: "verbunden",
  offline: "nicht verbunden",
  ready: "bereit",
  error: "Daten konnten nicht geladen werden",
};

export interface PaneSlot {
  left: number;
  top: number;
  variant: number;
  delay: number; // seconds
  primary: string;
  light: string;
}

export interface PaneView {
  title: string;
  headline: string; // "—" while unknown
  unit?: string;
  status: PaneStatus;
  progress: number | null;
  detail: string;
  trend: TrendPoint[] | null;
}

// The light inside a pane points toward the hero; closer panes glow a little more.
function lightOf(slot: PaneSlot) {
  const cx = slot.left + 10.3;
  const cy = slot.top + 17.2;
  const dx = 50 - cx;
  const dy = 31 - cy;
  const r = Math.hypot(dx, dy) || 1;
  const proximity = Math.min(1, Math.max(0, (55 - r) / 30));
  return { x: 50 + (46 * dx) / r, y: 50 + (46 * dy) / r, opacity: 0.045 + 0.045 * proximity };
}

// `ref` is the pane's button, which the page floats.
export function ModulePane({ view, slot, docking, receding, onOpen, openWord, ref }: {
  view: PaneView;
  slot: PaneSlot;
  docking: boolean;
  receding: boolean;
  onOpen: () => void;
  openWord: string;
  ref?: Ref<HTMLButtonElement>;
}) {
  const split = view.unit !== undefined ? { value: view.headline, unit: view.unit } : splitAmountUnit(view.headline);
  const light = lightOf(slot);
  const style = {
    "--mv-pane-left": `${slot.left}%`,
    "--mv-pane-top": `${slot.top}%`,
    "--mv-pane-colour": slot.primary,
    "--mv-pane-light-x": `${light.x}%`,
    "--mv-pane-light-y": `${light.y}%`,
    "--mv-pane-light": String(light.opacity),
  } as CSSProperties;
  return (
    <button
      type="button"
      ref={ref}
      className={`mv-home-pane${docking ? " mv-home-pane--docking" : ""}${receding ? " mv-home-pane--receding" : ""}`}
      style={style}
      aria-label={`${view.title} ${openWord} — ${paneStatusWords[view.status]}`}
      onClick={onOpen}
    >
      <span className="mv-home-pane__head">
        <span className="mv-home-pane__title">{view.title}</span>
        <span className={`mv-home-pane__status mv-home-pane__status--${view.status}`}>{paneStatusWords[view.status]}</span>
      </span>
      <span className="mv-home-pane__headline" style={{ fontSize: headlineFont(view.headline) }}>
        {split.value}
        {split.unit && <small> {split.unit}</small>}
      </span>
      <span className="mv-home-pane__progress" aria-hidden="true">
        <span style={{ width: `${Math.round((view.progress ?? 0) * 100)}%` }} />
      </span>
      <span className="mv-home-pane__detail">{view.detail}</span>
      <TrendSparkline points={view.trend} colour={slot.primary} light={slot.light} />
    </button>
  );
}
