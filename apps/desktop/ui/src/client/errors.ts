// A failed command rejects with the command error object {message, code?} or, for the window
// shell's own refusals, a plain text.
export type CommandFailure = { message: string; code?: string } | string;

function textMember(value: unknown, key: "message" | "code"): string | null {
  if (typeof value !== "object" || value === null) return null;
  const member = (value as Record<string, unknown>)[key];
  return typeof member === "string" ? member : null;
}

export function errorMessage(error: unknown): string {
  return textMember(error, "message") ?? String(error);
}

export function errorCode(error: unknown): string | null {
  return textMember(error, "code");
}

export const isWriteRefused = (error: unknown) => errorCode(error) === "write_refused";
export const isUnconfirmedWrite = (error: unknown) => errorCode(error) === "unconfirmed_write";
// The serve bridge no longer knows this page's token: its text says how to go on.
export const isTokenRefused = (error: unknown) => errorCode(error) === "bridge_token_refused";
