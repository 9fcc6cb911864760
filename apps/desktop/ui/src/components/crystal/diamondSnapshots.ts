import { create } from "zustand";
import type { GrowthProgress } from "../growthLevels";

// The still pictures of crystals that level lists show, shared by every page for the whole run:
// at most 240, the oldest dropped first. A key whose picture came back empty twice is given up,
// and its list keeps the flat glyph. Only one capture view draws at a time, whichever list
// asks: the owner that holds the turn.

export interface SnapshotEntry {
  key: string;
  progress: GrowthProgress;
}

export const cachedPictures = 240;
export const shortestPicture = 4000; // characters of a data URL; fewer is an empty canvas
export const triesPerKey = 2;

interface SnapshotStore {
  pictures: ReadonlyMap<string, string>;
  failures: ReadonlyMap<string, number>;
  capturer: object | null;
  record: (key: string, picture: string) => void;
  takeTurn: (owner: object) => void;
  giveUpTurn: (owner: object) => void;
}

export const useSnapshotStore = create<SnapshotStore>()((set, get) => ({
  pictures: new Map(),
  failures: new Map(),
  capturer: null,
  record: (key, picture) => {
    const { pictures, failures } = get();
    if (picture.length < shortestPicture) {
      set({ failures: new Map(failures).set(key, (failures.get(key) ?? 0) + 1) });
      return;
    }
    const kept = new Map(pictures);
    kept.delete(key);
    kept.set(key, picture);
    for (const oldest of kept.keys()) {
      if (kept.size <= cachedPictures) break;
      kept.delete(oldest);
    }
    set({ pictures: kept });
  },
  takeTurn: (owner) => {
    if (get().capturer === null) set({ capturer: owner });
  },
  giveUpTurn: (owner) => {
    if (get().capturer === owner) set({ capturer: null });
  },
}));

// The stage, then "max" at the top level, else the share of the level in thousandths.
export const snapshotKey = (progress: GrowthProgress) =>
  `${progress.stage}:${progress.isElite ? "max" : Math.round(progress.stageProgress * 1000)}`;

// One entry per key, in the order the progresses come: a list asks for each picture once.
export function snapshotEntries(progresses: readonly GrowthProgress[]): SnapshotEntry[] {
  const byKey = new Map<string, SnapshotEntry>();
  for (const progress of progresses) {
    const key = snapshotKey(progress);
    if (!byKey.has(key)) byKey.set(key, { key, progress });
  }
  return [...byKey.values()];
}

// The first entry that still wants a picture.
export function nextToCapture(
  entries: readonly SnapshotEntry[],
  pictures: ReadonlyMap<string, string>,
  failures: ReadonlyMap<string, number>,
): SnapshotEntry | undefined {
  return entries.find((entry) => !pictures.has(entry.key) && (failures.get(entry.key) ?? 0) < triesPerKey);
}
