import { addTexts } from "../../../texts/addTexts";
import deBrain from "./de/brain.json";
import enBrain from "./en/brain.json";

export function registerBrainTexts(): void {
  addTexts({ de: { brain: deBrain }, en: { brain: enBrain } });
}
