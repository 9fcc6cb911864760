import { addTexts } from "../../../texts/addTexts";
import deCommerce from "./de/commerce.json";
import enCommerce from "./en/commerce.json";

export function registerCommerceTexts(): void {
  addTexts({ de: { commerce: deCommerce }, en: { commerce: enCommerce } });
}
