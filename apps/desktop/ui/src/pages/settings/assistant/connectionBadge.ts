import type { BadgeTone } from "../../../components/Badge";

// The text key and tone of a connection test's answer on a provider key card.
export function keyTestOutcome(status: string): { key: string; tone: BadgeTone } {
  if (status === "ok") return { key: "keys.ok", tone: "success" };
  if (status === "invalid_api_key") return { key: "keys.invalid", tone: "error" };
  if (status === "no_api_key") return { key: "keys.noKey", tone: "warning" };
  return { key: "keys.failed", tone: "error" };
}
