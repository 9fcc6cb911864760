import type { Observation } from "./mentorApi";
import { evidenceValueText } from "./mentorRules";

// Each observation's statement and its evidence lines "label: value — source"; every text is
// rendered as text, whatever it holds.
export function ObservationList({ observations, locale, exact = false }: { observations: Observation[]; locale: string; exact?: boolean }) {
  return (
    <ul className="mv-mentor__observations">
      {observations.map((observation) => (
        <li key={observation.id}>
          <span>{observation.statement}</span>
          {observation.evidence.map((evidence, index) => (
            <span key={index} className="mv-settings-muted mv-mentor__evidence">
              {evidence.label}: {evidenceValueText(evidence, locale, exact)} — {evidence.source}
            </span>
          ))}
        </li>
      ))}
    </ul>
  );
}
