import { invoke } from "../../client/transport";
import type { RecordId } from "../../client/types";
import { pageOrEmpty, type ListPage, type ListWindow } from "../../components/paging/usePagedQuery";
import type { AccountConnection, DefaultTemplate, Lead, NewLead, OutreachMessage, OutreachTemplate, Preview, SocialPlatform } from "./networkingTypes";

const socialCommands = {
  instagram: { connection: "get_instagram_connection", connect: "connect_instagram", disconnect: "disconnect_instagram" },
  tiktok: { connection: "get_tiktok_connection", connect: "connect_tiktok", disconnect: "disconnect_tiktok" },
} as const;

// The networking commands on either road: the cloud twins while cloud mode is active, the
// device's otherwise. An empty cloud answer (nobody signed in any more) counts as no rows.
export const networkingApi = {
  // One page of the pipeline with the count of all its leads.
  async leads(cloud: boolean, status: string | null, search: string, window: ListWindow): Promise<ListPage<Lead>> {
    if (cloud) return pageOrEmpty(await invoke<ListPage<Lead> | null>("list_cloud_leads", { status, ...window }), window);
    if (search !== "") return invoke<ListPage<Lead>>("search_leads", { query: search, ...window });
    return invoke<ListPage<Lead>>("list_leads", { status, ...window });
  },
  // How many leads a stage holds (every stage for null), from the count of a one-row page.
  async leadCount(cloud: boolean, status: string | null): Promise<number | null> {
    const page = await networkingApi.leads(cloud, status, "", { offset: 0, limit: 1 });
    return page.total;
  },
  async templates(cloud: boolean): Promise<OutreachTemplate[]> {
    if (cloud) return (await invoke<OutreachTemplate[] | null>("list_cloud_outreach_templates")) ?? [];
    return invoke<OutreachTemplate[]>("list_outreach_templates");
  },
  createLead: (cloud: boolean, lead: NewLead) =>
    invoke<Lead>(cloud ? "create_cloud_lead" : "create_lead", { ...lead, sourceContentId: null }),
  setStatus: (cloud: boolean, id: RecordId, status: string) =>
    invoke<unknown>(cloud ? "update_cloud_lead_status" : "update_lead_status", { id, status }),
  updateLead: (id: RecordId, lead: NewLead) => invoke<Lead>("update_lead", { id, ...lead }),
  deleteLead: (id: RecordId) => invoke<null>("delete_lead", { id }),
  messages: (cloud: boolean, leadId: RecordId) =>
    invoke<OutreachMessage[]>(cloud ? "list_cloud_outreach_messages_for_lead" : "list_outreach_messages_for_lead", { leadId }),
  draft: (cloud: boolean, leadId: RecordId, templateId: RecordId) =>
    invoke<OutreachMessage>(cloud ? "draft_cloud_outreach_message" : "draft_outreach_message", { leadId, templateId }),
  approve: (cloud: boolean, id: RecordId) =>
    invoke<OutreachMessage>(cloud ? "approve_cloud_outreach_message" : "approve_outreach_message", { id }),
  skip: (cloud: boolean, id: RecordId) => invoke<null>(cloud ? "skip_cloud_outreach_message" : "skip_outreach_message", { id }),
  markSent: (cloud: boolean, id: RecordId) =>
    invoke<OutreachMessage>(cloud ? "mark_cloud_outreach_sent" : "mark_outreach_sent", { id }),
  defaultTemplate: () => invoke<DefaultTemplate>("get_default_outreach_template"),
  saveDefaultTemplate: (body: string) => invoke<DefaultTemplate>("save_default_outreach_template", { body }),
  connection: (platform: SocialPlatform) => invoke<AccountConnection | null>(socialCommands[platform].connection),
  connect: (platform: SocialPlatform) => invoke<unknown>(socialCommands[platform].connect),
  disconnect: (platform: SocialPlatform) => invoke<null>(socialCommands[platform].disconnect),
  preview: (body: string, lead: Lead | null) =>
    invoke<Preview>("preview_outreach_message", {
      body,
      name: lead?.displayName ?? null,
      username: lead?.platformUserId ?? null,
      platform: lead?.platform ?? null,
    }),
};
