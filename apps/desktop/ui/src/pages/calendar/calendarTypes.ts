import type { ReadingNotes } from "../../components/calendarNotes/CalendarReadingNotes";

// The calendar's records as the back end answers them.
export interface CalendarEvent {
  id: number;
  summary: string;
  location: string | null;
  startsAt: string;
  endsAt: string | null;
  allDay: number;
  source: string;
}

// What an import answers: the file's name as the calendar's, how many appointments it wrote,
// and what its reading could only guess or left out.
export interface ImportAnswer extends ReadingNotes {
  source: string;
  written: number;
}

// A calendar's name and how many events it holds.
export type CalendarSource = [string, number];

export const ownSource = "Selbst angelegt";

export interface NewEventRequest {
  summary: string;
  startsAtLocal: string;
  endsAtLocal: string | null;
  timezone: string;
  allDay: boolean;
  location: string | null;
}
