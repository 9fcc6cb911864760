import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import { decimalText } from "../../texts/percent";

// What reading a calendar file or feed could only guess or left out, as the back end answers it
// after an import and a feed's refresh: appointments whose zone nobody knows (read as UTC), with
// the zones' names, and series too dense to show, with their titles (a few of each).
export interface ReadingNotes {
  readAsUtc: number;
  unknownZones: string[];
  skippedSeries: number;
  skippedTitles: string[];
}

const listed = (names: string[]) =>
  names
    .filter((name) => name.trim())
    .map((name) => `„${name}“`)
    .join(", ");

// One short line per thing to know.
function noteLines(notes: ReadingNotes, t: TFunction<"shell">): string[] {
  const lines: string[] = [];
  if (notes.readAsUtc > 0) {
    const zones = listed(notes.unknownZones);
    const counted = { count: notes.readAsUtc, shown: decimalText(notes.readAsUtc, 0) };
    lines.push(zones ? t("calendarNotes.readAsUtc", { ...counted, zones }) : t("calendarNotes.readAsUtcUnnamed", counted));
  }
  if (notes.skippedSeries > 0) {
    const titles = listed(notes.skippedTitles);
    const more = notes.skippedSeries - notes.skippedTitles.length;
    lines.push(more > 0 ? t("calendarNotes.skippedMore", { titles, count: more, more: decimalText(more, 0) }) : t("calendarNotes.skipped", { titles }));
  }
  return lines;
}

// The notes as a short list; nothing when the reading knew every zone and showed every series.
export function CalendarReadingNotes({ notes }: { notes: ReadingNotes }) {
  const { t } = useTranslation("shell");
  const lines = noteLines(notes, t);
  if (lines.length === 0) return null;
  return (
    <ul className="mv-calendar-notes">
      {lines.map((line) => (
        <li key={line}>{line}</li>
      ))}
    </ul>
  );
}
