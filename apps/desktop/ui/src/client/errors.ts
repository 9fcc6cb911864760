// A failed command rejects with the command error object {message, code?} or, for the window
// shell's own refusals, a plain text.
export type CommandFailure = { message: string; code?: string } | string;

function textMember(value: unknown, key: "message" | "code"): string | null {
  if (typeof value !== "object" || value === null) return null;
  const member = (value as Record<string, unknown>)[key];
  return typeof member === "string" ? member : null;
}

// Some messages open with a prefix for machines ("CLOUD_REQUIRED: …"); the person reads the rest.
const machinePrefix = /^([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+): /;

const rawMessage = (error: unknown) => textMember(error, "message") ?? String(error);

export function errorMessage(error: unknown): string {
  return rawMessage(error).replace(machinePrefix, "");
}

// A write the build only allows in the cloud account: the page offers the sign-in beside it.
export const needsCloudSignIn = (error: unknown) => machinePrefix.exec(rawMessage(error))?.[1] === "CLOUD_REQUIRED";

// What a failure shows: its text, and whether signing in would let it succeed.
export interface ShownError {
  text: string;
  signIn: boolean;
}

export const shownError = (error: unknown): ShownError => ({ text: errorMessage(error), signIn: needsCloudSignIn(error) });

export function errorCode(error: unknown): string | null {
  return textMember(error, "code");
}

export const isWriteRefused = (error: unknown) => errorCode(error) === "write_refused";
export const isUnconfirmedWrite = (error: unknown) => errorCode(error) === "unconfirmed_write";
// The serve bridge no longer knows this page's token: its text says how to go on.
export const isTokenRefused = (error: unknown) => errorCode(error) === "bridge_token_refused";
// The conversation asked for is not the signed-in account's, or was deleted: its text says so.
export const isConversationGone = (error: unknown) => errorCode(error) === "conversation_missing";
// The hosted backend could not be reached (the back end's texts all say it with these words).
export const isCloudUnreachable = (error: unknown) => rawMessage(error).includes("Cloud nicht erreichbar");
// The keyring cannot be reached or is locked: its text says so and what to do.
export const isKeyringUnusable = (error: unknown) => errorCode(error) === "keyring_unusable";
// Of those, the keyring that cannot be reached at all (the back end's text says it with these words).
export const isKeyringUnreachable = (error: unknown) => isKeyringUnusable(error) && rawMessage(error).includes("nicht erreichbar");
// A write found the disk full: its text says to make room first.
export const isDiskFull = (error: unknown) => errorCode(error) === "disk_full";
// The database is damaged: its text names the way to the newest backup.
export const isDatabaseDamaged = (error: unknown) => errorCode(error) === "database_damaged";
