import { invoke } from "../../client/transport";
import type { BoardQuery, ProfileChange, RankingBoard, RankingMe, RankingPeriod, RankingSummary } from "./rankingTypes";

export const pageSize = 25;

export const rankingApi = {
  summary: () => invoke<RankingSummary>("ranking_summary"),
  board: ({ period, country, search, offset }: BoardQuery) =>
    invoke<RankingBoard>("ranking_board", { period, country, search, limit: pageSize, offset }),
  me: (period: RankingPeriod) => invoke<RankingMe>("ranking_me", { period }),
  saveProfile: (change: ProfileChange) => invoke<RankingMe>("ranking_save_profile", { ...change }),
};
