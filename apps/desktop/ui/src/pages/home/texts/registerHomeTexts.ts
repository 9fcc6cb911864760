import { addTexts } from "../../../texts/addTexts";
import deHome from "./de/home.json";
import enHome from "./en/home.json";

export function registerHomeTexts(): void {
  addTexts({ de: { home: deHome }, en: { home: enHome } });
}
