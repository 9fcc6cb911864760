import { addTexts } from "../../../texts/addTexts";
import deTrading from "./de/trading.json";
import enTrading from "./en/trading.json";

export function registerTradingTexts(): void {
  addTexts({ de: { trading: deTrading }, en: { trading: enTrading } });
}
