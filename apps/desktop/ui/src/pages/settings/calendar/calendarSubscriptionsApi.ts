import { invoke } from "../../../client/transport";

export interface CalendarSubscription {
  id: number;
  name: string;
  url: string;
  provider: string;
  enabled: boolean;
  lastSyncedAt: string | null;
  lastError: string | null;
  lastAdded: number;
  lastUpdated: number;
  lastRemoved: number;
  // What the last reading of the feed could only guess or left out.
  lastReadAsUtc: number;
  lastUnknownZones: string[];
  lastSkippedSeries: number;
  lastSkippedTitles: string[];
}

export interface CalendarSyncResult {
  unchanged: boolean;
  added: number;
  updated: number;
  removed: number;
}

export const calendarSubscriptionsApi = {
  list: () => invoke<CalendarSubscription[]>("list_calendar_subscriptions"),
  add: (name: string, url: string) => invoke<CalendarSubscription>("add_calendar_subscription", { name, url }),
  sync: (id: number) => invoke<CalendarSyncResult>("sync_calendar_subscription", { id }),
  setEnabled: (id: number, enabled: boolean) => invoke<null>("set_calendar_subscription_enabled", { id, enabled }),
  remove: (id: number) => invoke<null>("remove_calendar_subscription", { id }),
};
