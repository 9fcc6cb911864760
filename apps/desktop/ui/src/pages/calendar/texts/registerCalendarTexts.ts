import { addTexts } from "../../../texts/addTexts";
import deCalendar from "./de/calendar.json";
import enCalendar from "./en/calendar.json";

export function registerCalendarTexts(): void {
  addTexts({ de: { calendar: deCalendar }, en: { calendar: enCalendar } });
}
