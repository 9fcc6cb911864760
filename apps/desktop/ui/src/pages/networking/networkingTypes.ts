import type { RecordId } from "../../client/types";

export const leadStatuses = ["new", "review", "contacted", "replied", "follow_up", "converted", "archived"] as const;
export type LeadStatus = (typeof leadStatuses)[number];

export const leadPlatforms = ["instagram", "tiktok", "other"] as const;

// Both roads' leads as the page uses them: a number id on the device, a text id in the cloud.
export interface Lead {
  id: RecordId;
  platform: string;
  platformUserId: string;
  displayName: string;
  status: string;
  aiScore: number;
}

export interface OutreachTemplate {
  id: RecordId;
  name: string;
}

export interface DefaultTemplate {
  body: string;
  isDefault: boolean;
}

export interface OutreachMessage {
  id: RecordId;
  draftedText: string;
  status: string;
}

export interface Preview {
  text: string;
  missing: string[];
}

export interface NewLead {
  platform: string;
  platformUserId: string;
  displayName: string;
}

export type SocialPlatform = "instagram" | "tiktok";

// A platform's connection as the social commands answer it.
export interface AccountConnection {
  status: string;
  accountName: string | null;
  accountId: string;
  connectedAt: string;
  scope: string;
  lastError: string | null;
}
