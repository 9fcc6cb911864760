import { classNames } from "../classNames";
import { changeText } from "../../texts/percent";

export interface MetricReadoutProps {
  label: string;
  value: string | number;
  delta?: number;
  deltaLabel?: string;
  hint?: string;
  size?: "sm" | "md" | "lg" | "hero";
  align?: "left" | "right";
}

// A labelled figure; the key makes the rise-in animation replay whenever the value changes.
export function MetricReadout({ label, value, delta, deltaLabel, hint, size = "md", align = "left" }: MetricReadoutProps) {
  return (
    <div className={classNames("mv-readout", `mv-readout--${size}`, align === "right" && "mv-readout--right")}>
      <span className="mv-readout__label">{label}</span>
      <span key={String(value)} className="mv-readout__value">
        {value}
      </span>
      {delta !== undefined && (
        <span className={classNames("mv-readout__delta", delta >= 0 ? "mv-tone--success" : "mv-tone--error")}>
          {changeText(delta)} {deltaLabel}
        </span>
      )}
      {hint && <span className="mv-readout__hint">{hint}</span>}
    </div>
  );
}
