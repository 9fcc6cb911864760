import { addTexts } from "../../../texts/addTexts";
import dePayouts from "./de/payouts.json";
import enPayouts from "./en/payouts.json";

export function registerPayoutsTexts(): void {
  addTexts({ de: { payouts: dePayouts }, en: { payouts: enPayouts } });
}
