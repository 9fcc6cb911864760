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
