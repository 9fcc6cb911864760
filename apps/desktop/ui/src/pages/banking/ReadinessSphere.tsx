import { useState, type CSSProperties } from "react";
import type { ScaleReadiness } from "./bankingTypes";

export function readinessTone(score: number | null): "success" | "warning" | "error" | "neutral" {
  if (score === null) return "neutral";
  if (score >= 70) return "success";
  if (score >= 40) return "warning";
  return "error";
}

// The readiness score as a small sphere filled from below; a click shows its factors. Its texts
// are German in both interface languages.
export function ReadinessSphere({ readiness }: { readiness: ScaleReadiness | null }) {
  const [open, setOpen] = useState(false);
  const score = readiness?.score ?? null;
  return (
    <div className="mv-banking-sphere">
      <button
        type="button"
        className={`mv-banking-sphere__ball mv-tone--${readinessTone(score)}`}
        style={{ "--mv-sphere-fill": `${score ?? 0}%` } as CSSProperties}
        aria-expanded={open}
        title="Scale Readiness · Klick für Details"
        onClick={() => setOpen(!open)}
      >
        <span className="mv-banking-sphere__value">{score === null ? "—" : Math.round(score)}</span>
        {score !== null && <span className="mv-banking-sphere__scale">/ 100</span>}
      </button>
      <span className="mv-banking-sphere__caption">Scale Readiness · Klick für Details</span>
      {open && (
        <ul className="mv-banking-sphere__factors">
          {readiness && readiness.factors.length > 0 ? (
            readiness.factors.map((factor) => (
              <li key={factor.name}>
                <span>{factor.name}</span>
                <strong>{Math.round(factor.score)}</strong>
              </li>
            ))
          ) : (
            <li>Noch keine Faktoren berechnet.</li>
          )}
        </ul>
      )}
    </div>
  );
}
