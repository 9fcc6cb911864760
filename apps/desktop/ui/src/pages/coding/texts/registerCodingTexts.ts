import { addTexts } from "../../../texts/addTexts";
import deCoding from "./de/coding.json";
import enCoding from "./en/coding.json";

export function registerCodingTexts(): void {
  addTexts({ de: { coding: deCoding }, en: { coding: enCoding } });
}
