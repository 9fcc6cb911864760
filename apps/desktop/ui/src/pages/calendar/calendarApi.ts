import { invoke } from "../../client/transport";
import type { ListPage, ListWindow } from "../../components/paging/usePagedQuery";
import type { CalendarEvent, CalendarSource, ImportAnswer, NewEventRequest } from "./calendarTypes";

interface EventPage {
  events: CalendarEvent[];
  total: number;
  offset: number;
  limit: number;
}

export const calendarApi = {
  // One page of the period's occurrences, in time order, with the count of all of them.
  events: async (from: string, to: string, window: ListWindow): Promise<ListPage<CalendarEvent>> => {
    const { events, ...rest } = await invoke<EventPage>("list_calendar_events", { from, to, ...window });
    return { items: events, ...rest };
  },
  sources: () => invoke<CalendarSource[]>("list_calendar_sources"),
  // A subscribed calendar's events carry its source key; the card names it as the user did.
  feedNames: async (): Promise<Record<string, string>> => {
    const feeds = await invoke<{ sourceKey: string; name: string }[]>("list_calendar_subscriptions");
    return Object.fromEntries(feeds.map((feed) => [feed.sourceKey, feed.name]));
  },
  importFile: (source: Record<string, unknown>) => invoke<ImportAnswer>("import_ics_file", source),
  create: (request: NewEventRequest) => invoke<CalendarEvent>("create_calendar_event", { ...request }),
  remove: (id: number) => invoke<boolean>("delete_calendar_event", { id }),
  removeSource: (source: string) => invoke<number>("delete_calendar_source", { source }),
};
