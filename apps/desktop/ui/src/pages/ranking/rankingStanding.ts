import type { GrowthProgress } from "../../components/growthLevels";
import type { ShownEntry } from "./RankingList";
import { ownPercentile } from "./rankingRules";
import type { RankingBoard, RankingMe } from "./rankingTypes";

// Where the account stands on the page shown: the board may lag behind the live level, so the
// own entry carries the level and progress the front end computes itself.
export function rankingStanding(live: GrowthProgress | null, page: RankingBoard | null, own: RankingMe | null, atTop: boolean) {
  const listed = page?.total ?? 0;
  const level = live?.stage ?? own?.level ?? 1;
  const progress = live?.stageProgress ?? own?.stageProgress ?? 0;
  const rank = own?.listed ? own.rank : null;
  const shown: ShownEntry[] = (page?.entries ?? []).map((entry) => {
    const isOwn = rank !== null && entry.rank === rank;
    return isOwn ? { ...entry, own: isOwn, level, progressBand: progress } : { ...entry, own: isOwn };
  });
  // The first three stand on the podium, only at the top of the unfiltered board.
  const withPodium = atTop && shown.length > 0;
  return {
    listed,
    level,
    progress,
    rank,
    behind: Boolean(live && own?.listed && own.rank !== null && own.level < live.stage),
    shown,
    withPodium,
    rows: withPodium ? shown.slice(3) : shown,
    percentile: own?.listed ? ownPercentile(own.rank, own.totalRanked) : null,
  };
}

export type RankingStanding = ReturnType<typeof rankingStanding>;
