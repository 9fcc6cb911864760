import i18n from "i18next";
import { version } from "../../../package.json";

// The system's own voice service: one base URL set when the front end is built (empty: not
// configured), its request headers and the access token taken from the back end.

declare const __MIREVAST_API_BASE_URL__: string | undefined;

export const normalizeBaseUrl = (url: string) => url.trim().replace(/\/+$/, "");

export const configuredVoiceServiceUrl = normalizeBaseUrl(
  typeof __MIREVAST_API_BASE_URL__ === "string" ? __MIREVAST_API_BASE_URL__ : "",
);

export const webSocketBase = (baseUrl: string) => baseUrl.replace(/^http:/, "ws:").replace(/^https:/, "wss:");

export const clientVersion = version;

export function voiceServiceHeaders(token: string | null, jsonBody: boolean): Record<string, string> {
  const headers: Record<string, string> = {};
  if (jsonBody) headers["Content-Type"] = "application/json";
  headers["X-Mirevast-Client-Version"] = clientVersion;
  if (token) headers.Authorization = `Bearer ${token}`;
  return headers;
}

const tokenLifetimeMs = 30_000;

// The token is kept for 30 s from its fetch; a failed fetch counts as no token for as long.
export function tokenCache(fetchToken: () => Promise<string | null>, now: () => number = Date.now) {
  let kept: { token: string | null; at: number } | null = null;
  return async (): Promise<string | null> => {
    if (kept && now() - kept.at < tokenLifetimeMs) return kept.token;
    let token: string | null = null;
    try {
      const answer = await fetchToken();
      token = typeof answer === "string" && answer !== "" ? answer : null;
    } catch {
      token = null;
    }
    kept = { token, at: now() };
    return token;
  };
}

const sessionErrorKeys: Record<string, string> = {
  VOICE_IDENTITY_REQUIRED: "identityRequired",
  VOICE_IDENTITY_UNAVAILABLE: "identityUnavailable",
  VOICE_NO_ORGANIZATION: "noOrganization",
  VOICE_AMBIGUOUS_ORGANIZATION: "ambiguousOrganization",
  VOICE_CLIENT_TOO_OLD: "clientTooOld",
  VOICE_NOT_CONFIGURED: "serviceNotSetUp",
};

export const sessionErrorText = (code: unknown) =>
  i18n.t(`shell:liveVoice.session.${(typeof code === "string" && sessionErrorKeys[code]) || "unavailable"}`);

const streamErrorKeys: Record<string, string> = {
  unsupported_protocol: "versionMismatch",
  unsupported_input_format: "versionMismatch",
  not_configured: "notConfigured",
  provider_auth: "providerAuth",
  provider_unavailable: "providerUnavailable",
  input_overflow: "inputOverflow",
  identity_unverified: "identityUnverified",
};

export const streamErrorText = (code: unknown) =>
  i18n.t(`shell:liveVoice.stream.${(typeof code === "string" && streamErrorKeys[code]) || "interrupted"}`);

// An error value as the diagnostics log takes it: "Name: message", or the value as text.
export function describeError(error: unknown): string {
  if (typeof error === "object" && error !== null && "message" in error) {
    const { name, message } = error as { name?: unknown; message?: unknown };
    return `${typeof name === "string" && name !== "" ? name : "Error"}: ${String(message)}`;
  }
  return String(error);
}
