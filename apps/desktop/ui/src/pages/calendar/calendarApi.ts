import { invoke } from "../../client/transport";
import type { CalendarEvent, CalendarSource, NewEventRequest } from "./calendarTypes";

export const calendarApi = {
  events: (from: string, to: string) => invoke<CalendarEvent[]>("list_calendar_events", { from, to }),
  sources: () => invoke<CalendarSource[]>("list_calendar_sources"),
  importFile: (source: Record<string, unknown>) => invoke<{ source: string; written: number }>("import_ics_file", source),
  create: (request: NewEventRequest) => invoke<CalendarEvent>("create_calendar_event", { ...request }),
  remove: (id: number) => invoke<boolean>("delete_calendar_event", { id }),
  removeSource: (source: string) => invoke<number>("delete_calendar_source", { source }),
};
