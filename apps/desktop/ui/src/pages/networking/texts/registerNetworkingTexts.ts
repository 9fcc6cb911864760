import { addTexts } from "../../../texts/addTexts";
import deNetworking from "./de/networking.json";
import enNetworking from "./en/networking.json";

export function registerNetworkingTexts(): void {
  addTexts({ de: { networking: deNetworking }, en: { networking: enNetworking } });
}
