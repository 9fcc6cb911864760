import { growthProgress, levelThresholdsCents, type GrowthProgress } from "../../components/growthLevels";

// The eleven levels as the growth page lists them, each against the current progress.

export type LevelStatus = "current" | "completed" | "next" | "locked";

export interface LevelEntry {
  level: number;
  thresholdCents: number;
  preview: GrowthProgress; // the progress exactly at the threshold
  status: LevelStatus;
}

export function levelStatus(level: number, progress: GrowthProgress | null): LevelStatus {
  if (!progress) return "locked";
  if (level === progress.stage) return "current";
  if (level < progress.stage) return "completed";
  return level === progress.formingStage ? "next" : "locked";
}

export function levelEntries(progress: GrowthProgress | null): LevelEntry[] {
  return levelThresholdsCents.map((thresholdCents, index) => ({
    level: index + 1,
    thresholdCents,
    preview: growthProgress(thresholdCents),
    status: levelStatus(index + 1, progress),
  }));
}

// Where the rail's fill ends, in level slots from 0 to 10.
export const railPosition = (progress: GrowthProgress) => Math.min(10, Math.max(0, progress.stage - 1 + progress.stageProgress));

// The fill's length along a rail of eleven slots with gaps of `gapPx` between them.
export const railFill = (position: number, gapPx: number) =>
  `calc((100% - ${gapPx * 10}px) / 11 * ${position + 0.5} + ${gapPx * position}px)`;
