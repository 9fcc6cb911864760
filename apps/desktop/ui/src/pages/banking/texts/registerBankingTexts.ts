import { addTexts } from "../../../texts/addTexts";
import deBanking from "./de/banking.json";
import enBanking from "./en/banking.json";

export function registerBankingTexts(): void {
  addTexts({ de: { banking: deBanking }, en: { banking: enBanking } });
}
