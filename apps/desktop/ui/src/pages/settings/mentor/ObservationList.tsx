import type { Observation } from "./mentorApi";
import { evidenceValueText } from "./mentorRules";

// Each observation's statement and its evidence lines "label: value — source"; every text is
// rendered as text, whatever it holds. The source is the record and column a number was read
// from, a reference to look up rather than words, so it is set as code.
export function ObservationList({ observations, locale, exact = false }: { observations: Observation[]; locale: string; exact?: boolean }) {
  return (
    <ul className="mv-mentor__observations">
      {observations.map((observation) => (
        <li key={observation.id}>
          <span>{observation.statement}</span>
          {observation.evidence.map((evidence, index) => (
            <span key={index} className="mv-settings-muted mv-mentor__evidence">
              {evidence.label}: {evidenceValueText(evidence, locale, exact)} — <code className="mv-mentor__source">{evidence.source}</code>
            </span>
          ))}
        </li>
      ))}
    </ul>
  );
}
