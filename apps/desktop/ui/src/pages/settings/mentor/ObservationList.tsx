import type { Observation } from "./mentorApi";
import { hundredthsText } from "./mentorRules";

// Each observation's statement and its evidence lines "label: amount — source"; every text is
// rendered as text, whatever it holds.
export function ObservationList({ observations, locale, exact = false }: { observations: Observation[]; locale: string; exact?: boolean }) {
  return (
    <ul className="mv-mentor__observations">
      {observations.map((observation) => (
        <li key={observation.id}>
          <span>{observation.statement}</span>
          {observation.evidence.map((evidence, index) => (
            <span key={index} className="mv-settings-muted mv-mentor__evidence">
              {evidence.label}: {hundredthsText(evidence.valueCents, locale, exact)} — {evidence.source}
            </span>
          ))}
        </li>
      ))}
    </ul>
  );
}
