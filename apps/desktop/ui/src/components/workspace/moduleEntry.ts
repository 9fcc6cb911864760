import type { TFunction } from "i18next";
import type { ModuleAccent } from "../moduleColours";

// What a module page shows before it is first opened in a run of the program.
export interface ModuleEntry {
  index: string;
  description: string;
  highlights: string[];
  onBack: () => void;
}

// The seen flag lives in the session's storage, which lasts for one run of the program. Storage
// that cannot be read counts as seen, so the splash never stands in the way.
const seenKey = (accent: ModuleAccent) => `mirevast.module-entry-seen.${accent}`;

export function entrySeen(accent: ModuleAccent): boolean {
  try {
    return window.sessionStorage.getItem(seenKey(accent)) === "1";
  } catch {
    return true;
  }
}

export function markEntrySeen(accent: ModuleAccent): void {
  try {
    window.sessionStorage.setItem(seenKey(accent), "1");
  } catch {
    // Nowhere to keep it: the splash shows again on the next visit, which does no harm.
  }
}

// The module's dots on the splash's orbit, in degrees from the top.
export const entryDots: Record<ModuleAccent, readonly number[]> = {
  commerce: [18, 96, 150, 232, 300],
  trading: [8, 74, 138, 205, 262, 331],
  networking: [30, 88, 144, 198, 256, 312],
  payouts: [24, 110, 186, 284],
  banking: [42, 118, 205, 290],
};

// The entry of a module page whose texts hold "entry.description" and "entry.highlights"; the
// index is the module's place among the modules, not a text.
export function moduleEntry(t: TFunction, index: string, onBack: () => void): ModuleEntry {
  return { index, description: t("entry.description"), highlights: t("entry.highlights", { returnObjects: true }) as string[], onBack };
}
