import { addTexts } from "../../../texts/addTexts";
import deBrain from "./de/brain.json";
import deGehirn from "./de/gehirn.json";
import enBrain from "./en/brain.json";
import enGehirn from "./en/gehirn.json";

export function registerBrainTexts(): void {
  addTexts({ de: { brain: deBrain }, en: { brain: enBrain } });
  // The head and the brain view; added over the same namespace, deep.
  addTexts({ de: { brain: deGehirn }, en: { brain: enGehirn } });
}
