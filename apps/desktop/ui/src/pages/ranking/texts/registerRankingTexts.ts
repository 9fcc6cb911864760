import { addTexts } from "../../../texts/addTexts";
import deRanking from "./de/ranking.json";
import enRanking from "./en/ranking.json";

export function registerRankingTexts(): void {
  addTexts({ de: { ranking: deRanking }, en: { ranking: enRanking } });
}
