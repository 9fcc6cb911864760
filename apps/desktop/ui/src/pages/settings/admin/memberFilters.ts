import type { MemberQuery } from "./adminApi";

export type AdminTab = "overview" | "members" | "connections" | "security" | "audit";
export const adminTabs: readonly AdminTab[] = ["overview", "members", "connections", "security", "audit"];

export type MemberChip = "all" | "active" | "suspended" | "disconnected" | "withShopify" | "withoutShopify" | "new";
export type ListTab = "members" | "connections" | "security";

export const chipsOfTab: Record<ListTab, readonly MemberChip[]> = {
  members: ["all", "active", "suspended", "disconnected", "withShopify", "withoutShopify", "new"],
  connections: ["all", "withShopify", "withoutShopify"],
  security: ["all", "suspended", "disconnected", "active"],
};

export const isListTab = (tab: AdminTab): tab is ListTab => tab in chipsOfTab;

// The chip a tab opens on.
export const firstChip = (tab: AdminTab): MemberChip => (tab === "security" ? "suspended" : "all");

export function chipQuery(chip: MemberChip): Pick<MemberQuery, "status" | "connection" | "newOnly"> {
  const none = { status: null, connection: null, newOnly: false };
  switch (chip) {
    case "all":
      return none;
    case "active":
    case "suspended":
    case "disconnected":
      return { ...none, status: chip };
    case "withShopify":
      return { ...none, connection: "with_shopify" };
    case "withoutShopify":
      return { ...none, connection: "without_shopify" };
    case "new":
      return { ...none, newOnly: true };
  }
}
