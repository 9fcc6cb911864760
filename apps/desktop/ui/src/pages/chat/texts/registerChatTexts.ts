import { addTexts } from "../../../texts/addTexts";
import deChat from "./de/chat.json";
import enChat from "./en/chat.json";

export function registerChatTexts(): void {
  addTexts({ de: { chat: deChat }, en: { chat: enChat } });
}
