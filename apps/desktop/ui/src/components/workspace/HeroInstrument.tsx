import type { CSSProperties, ReactNode } from "react";
import { classNames } from "../classNames";
import { MetricReadout, type MetricReadoutProps } from "./MetricReadout";

export type InstrumentAccent = "commerce" | "trading" | "banking" | "networking" | "payouts" | "accent";

const lineColours: Record<InstrumentAccent, string> = {
  commerce: "#FF4FD1",
  trading: "#FF00FF",
  banking: "#F04FB0",
  networking: "#8A4CFF",
  payouts: "#B07CFF",
  accent: "#AA33FF",
};

interface Props {
  eyebrow: string;
  meta?: ReactNode;
  object: ReactNode;
  readouts: MetricReadoutProps[];
  accent: InstrumentAccent;
}

// The framed instrument of a business page: an eyebrow, a drawn object and its readouts.
export function HeroInstrument({ eyebrow, meta, object, readouts, accent }: Props) {
  return (
    <section className="mv-instrument" style={{ "--mv-instrument-line": lineColours[accent] } as CSSProperties}>
      <header className="mv-instrument__head">
        <span className="mv-instrument__eyebrow">{eyebrow}</span>
        {meta && <div className="mv-instrument__meta">{meta}</div>}
      </header>
      <div className="mv-instrument__object">{object}</div>
      <div className={classNames("mv-instrument__readouts", `mv-instrument__readouts--${Math.min(readouts.length, 4)}`)}>
        {readouts.map((readout) => (
          <MetricReadout key={readout.label} {...readout} size="sm" />
        ))}
      </div>
    </section>
  );
}
