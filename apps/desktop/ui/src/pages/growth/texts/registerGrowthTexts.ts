import { addTexts } from "../../../texts/addTexts";
import deGrowth from "./de/growth.json";
import enGrowth from "./en/growth.json";

export function registerGrowthTexts(): void {
  addTexts({ de: { growth: deGrowth }, en: { growth: enGrowth } });
}
