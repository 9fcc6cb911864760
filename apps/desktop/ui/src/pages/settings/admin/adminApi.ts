import { useCallback } from "react";
import { invoke } from "../../../client/transport";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

// The operator console's commands. Absent filters are sent as null.

export interface AdminOverview {
  overview: {
    totalMembers: number;
    activeMembers: number;
    suspendedMembers: number;
    disconnectedMembers: number;
    newMembers30d: number;
    shopifyConnections: number;
    degradedConnections: number;
  };
  adminEmails: string[];
}

export type AccountStatus = "active" | "suspended" | "disconnected";

export interface AdminMember {
  userId: string;
  email: string;
  displayName: string | null;
  organizationName: string | null;
  orgRole: string;
  accountStatus: AccountStatus;
  connectionCount: number;
  hasShopify: boolean;
  lastSignInAt: string | null;
  registeredAt: string | null;
  emailConfirmed: boolean;
  bannedUntil: string | null;
}

export interface MemberConnection {
  provider: string;
  status: "not_configured" | "ready" | "connected" | "degraded" | "error";
  maskedIdentifier: string | null;
  hasError: boolean;
}

export interface MemberDetail {
  member: AdminMember;
  connections: MemberConnection[];
  accountState: { reasonCode: string | null; sessionsRevokedAt: string | null };
}

export interface AuditEntry {
  id: string;
  action: string;
  actorEmail: string | null;
  targetEmail: string | null;
  createdAt: string;
  reasonCode: string | null;
  reasonNote: string | null;
  result: "success" | "denied" | "failed";
  oldState: unknown;
  newState: unknown;
  requestId: string | null;
}

export interface MemberQuery {
  search: string | null;
  status: AccountStatus | null;
  connection: "with_shopify" | "without_shopify" | null;
  newOnly: boolean;
  sort: "newest" | "oldest" | "name" | "activity";
  limit: number;
  offset: number;
}

export interface AuditFilters {
  actorEmail: string | null;
  targetEmail: string | null;
  action: string | null;
  result: string | null;
  since: string | null;
  until: string | null;
}

export const reasonCodes = [
  "security_incident",
  "payment_investigation",
  "user_request",
  "policy_violation",
  "technical_emergency",
  "other",
] as const;

export const auditActions = [
  "ADMIN_SUSPEND_ACCOUNT",
  "ADMIN_REACTIVATE_ACCOUNT",
  "ADMIN_REVOKE_SESSIONS",
  "ADMIN_EMERGENCY_DISCONNECT",
  "ADMIN_DISCONNECT_INTEGRATION",
  "ADMIN_ACCESS_DENIED",
  "ADMIN_ACTION_REFUSED",
] as const;

export interface ActionArguments {
  userId: string;
  reasonCode?: string;
  reasonNote: string | null;
  acknowledgeSelf?: boolean;
  confirmation?: string;
  provider?: string;
}

export const adminApi = {
  overview: () => invoke<AdminOverview>("admin_overview"),
  listMembers: (query: MemberQuery) =>
    invoke<{ members: AdminMember[]; total: number }>("admin_list_members", { ...query }),
  getMember: (userId: string) => invoke<MemberDetail>("admin_get_member", { userId }),
  suspend: (args: ActionArguments) => invoke<unknown>("admin_suspend_member", { ...args }),
  reactivate: (args: ActionArguments) => invoke<unknown>("admin_reactivate_member", { ...args }),
  revokeSessions: (args: ActionArguments) => invoke<unknown>("admin_revoke_sessions", { ...args }),
  emergencyDisconnect: (args: ActionArguments) =>
    invoke<{ connectionsDisconnected?: number }>("admin_emergency_disconnect", { ...args }),
  disconnectIntegration: (args: ActionArguments) => invoke<unknown>("admin_disconnect_integration", { ...args }),
  auditLog: (filters: AuditFilters, limit: number, offset: number) =>
    invoke<{ entries: AuditEntry[]; total: number }>("admin_audit_log", { ...filters, limit, offset }),
  exportAuditLog: (filters: AuditFilters) => invoke<string>("admin_export_audit_log", { ...filters }),
};

const noFilters = { actorEmail: null, targetEmail: null, action: null, result: null, since: null, until: null };
const recentEntries = () => adminApi.auditLog(noFilters, 10, 0).then((answer) => answer.entries);

// The console's reads are the hosted service's: asked again when the operator refreshes or acts,
// and for another account, not when something changes here.
export const useAdminOverview = () => useDomainQuery([], adminApi.overview, { retry: false });
export const useRecentAuditEntries = () => useDomainQuery([], recentEntries, { retry: false });

export function useAdminMember(userId: string) {
  const read = useCallback(() => adminApi.getMember(userId), [userId]);
  return useDomainQuery([], read, { retry: false });
}
