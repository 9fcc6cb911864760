import type { TFunction } from "i18next";
import { errorMessage } from "../../../client/errors";
import { formatGermanTime, parseTime } from "../../../texts/formatTime";

const errorCodes = [
  "last_admin_protected",
  "self_action_requires_acknowledgement",
  "confirmation_mismatch",
  "reason_code_required",
  "reason_note_required_for_other",
  "member_not_found",
  "member_has_no_organization",
  "connection_not_found",
  "provider_required",
  "admin_allowlist_not_configured",
  "forbidden",
  "rate_limited",
] as const;

// The first code of the list that the error's message contains gives the text; otherwise the
// message is shown as it is.
export function adminErrorText(error: unknown, t: TFunction): string {
  const message = errorMessage(error);
  const code = errorCodes.find((known) => message.includes(known));
  return code ? t(`admin.errors.${code}`) : message;
}

// Ids of up to 13 characters whole, else the first 8, "…" and the last 4.
export function shortId(id: string): string {
  return id.length <= 13 ? id : `${id.slice(0, 8)}…${id.slice(-4)}`;
}

const providerLabels: Record<string, string> = {
  shopify: "Shopify",
  anthropic: "Anthropic",
  openai: "OpenAI",
  exa: "Exa",
  resend: "Resend",
  tradingview: "TradingView",
};

export function providerLabel(provider: string): string {
  return providerLabels[provider] ?? provider.replace(/[_:]/g, " ");
}

const minute = 60_000;
const hour = 60 * minute;
const day = 24 * hour;

// "gerade eben", "vor n min", "vor n h", "vor n Tg." and after 30 days the date.
export function relativeTime(text: string | null, t: TFunction, now: number = Date.now()): string {
  const time = parseTime(text);
  if (!time) return "—";
  const elapsed = now - time.getTime();
  if (elapsed < minute) return t("admin.time.justNow");
  if (elapsed < hour) return t("admin.time.minutes", { n: Math.round(elapsed / minute) });
  if (elapsed < day) return t("admin.time.hours", { n: Math.round(elapsed / hour) });
  if (elapsed < 30 * day) return t("admin.time.days", { n: Math.round(elapsed / day) });
  return formatGermanTime(text, false);
}

// "{from}–{to} von {total}" of a page.
export function pageRange(offset: number, shown: number, total: number): { from: number; to: number; total: number } {
  return { from: total === 0 ? 0 : offset + 1, to: offset + shown, total };
}
