import { invoke } from "../../../client/transport";

// The commands of the social cards. The app secret only ever goes to the back end; what comes
// back is whether one is stored.

export type SocialPlatform = "instagram" | "tiktok";

export const connectionStatuses = [
  "not_configured",
  "ready",
  "connecting",
  "connected",
  "token_expired",
  "permission_error",
  "reconnect_required",
] as const;
export type ConnectionStatus = (typeof connectionStatuses)[number];

export interface SocialSettings {
  id: string;
  hasClientSecret: boolean;
  keyringError?: string | null;
}

export interface SocialConnection {
  status: string;
  accountId: string;
  accountName: string | null;
  accountAvatarUrl: string | null;
  followerCount: number | null;
  lastSyncedAt: string | null;
}

// The answer of connecting and refreshing.
export interface SocialAccount {
  accountId: string;
  username: string | null;
  displayName: string | null;
  avatarUrl: string | null;
  followerCount: number | null;
}

const idKey: Record<SocialPlatform, "appId" | "clientKey"> = { instagram: "appId", tiktok: "clientKey" };

const names = {
  instagram: {
    settings: "get_instagram_settings",
    save: "save_instagram_credentials",
    connection: "get_instagram_connection",
    connect: "connect_instagram",
    refresh: "refresh_instagram_account",
    disconnect: "disconnect_instagram",
  },
  tiktok: {
    settings: "get_tiktok_settings",
    save: "save_tiktok_credentials",
    connection: "get_tiktok_connection",
    connect: "connect_tiktok",
    refresh: "refresh_tiktok_account",
    disconnect: "disconnect_tiktok",
  },
} as const;

export const socialApi = {
  async getSettings(platform: SocialPlatform): Promise<SocialSettings> {
    const answer = await invoke<Record<string, unknown>>(names[platform].settings);
    return {
      id: String(answer[idKey[platform]] ?? ""),
      hasClientSecret: answer.hasClientSecret === true,
      keyringError: typeof answer.keyringError === "string" ? answer.keyringError : null,
    };
  },
  saveCredentials: (platform: SocialPlatform, id: string, clientSecret: string | null) =>
    invoke<null>(names[platform].save, { [idKey[platform]]: id, clientSecret }),
  getConnection: (platform: SocialPlatform) => invoke<SocialConnection | null>(names[platform].connection),
  connect: (platform: SocialPlatform) => invoke<SocialAccount>(names[platform].connect),
  refresh: (platform: SocialPlatform) => invoke<SocialAccount>(names[platform].refresh),
  disconnect: (platform: SocialPlatform) => invoke<null>(names[platform].disconnect),
  syncToCloud: (platform: SocialPlatform, account: SocialAccount) =>
    invoke<unknown>("sync_social_connection_to_cloud", {
      platform,
      accountId: account.accountId,
      accountName: account.displayName ?? account.username ?? null,
      accountAvatarUrl: account.avatarUrl ?? null,
      followerCount: account.followerCount ?? null,
      scope: "",
    }),
  disconnectCloud: (platform: SocialPlatform) => invoke<null>("disconnect_cloud_social", { platform }),
};
