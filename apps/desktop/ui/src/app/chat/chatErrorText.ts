import i18n from "i18next";

// The fixed text the user sees for a chat error's kind. Kinds without a text of their own, "cancelled" among them, read as the unknown error.
const kindsWithText = new Set([
  "no_api_key",
  "invalid_api_key",
  "network",
  "rate_limited",
  "quota_exceeded",
  "local_unavailable",
  "server",
  "unknown",
  "cloud_auth_required",
  "cloud_session_expired",
  "cloud_unavailable",
  "local_backend_unreachable",
  "claude_unreachable",
  "answer_too_large",
  "answer_timeout",
  "answer_interrupted",
]);

export const providerBillingAddress = "https://platform.openai.com/settings/organization/billing";

export function chatErrorText(kind: string | null): string {
  const key = kind !== null && kindsWithText.has(kind) ? kind : "unknown";
  return i18n.t(`shell:chatErrors.${key}`, { address: providerBillingAddress });
}

// Kinds whose event carries a text written for the user (why a task cannot be continued, that
// a sign-in is needed): that text is shown; without one, the kind's fixed text.
const kindsWithOwnMessage = new Set(["unknown", "cloud_auth_required"]);

export function shownErrorText(kind: string, message: string | undefined): string {
  if (kindsWithOwnMessage.has(kind) && typeof message === "string" && message.trim() !== "") return message;
  return chatErrorText(kind);
}
