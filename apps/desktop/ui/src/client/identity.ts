import type { AiIdentity } from "./types";

// The identity's rules, shared by the AI-setup wizard and the assistant settings.

export const identityTextLimit = 32;
export const voiceIds = ["male_1", "male_2", "female_1", "female_2"] as const;

// Control characters, C1 controls and the invisible formatting characters.
const invisible = /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2060-\u206f\ufeff]/gu;

// Drops invisible characters, joins the words with single blanks and keeps `max` characters.
export function sanitizeIdentityText(text: string, max: number): string {
  const words = text.replace(invisible, "").split(/\s+/u).filter(Boolean).join(" ");
  return Array.from(words).slice(0, max).join("");
}

export function isValidIdentityName(text: string): boolean {
  return Array.from(sanitizeIdentityText(text, identityTextLimit)).length >= 2;
}

export const isIdentityGender = (gender: string) => gender === "male" || gender === "female";

// One of the four voices: without one (the user went on without a voice) nothing is read
// aloud by itself.
export const hasChosenVoice = (identity: AiIdentity | null) =>
  identity !== null && (voiceIds as readonly string[]).includes(identity.voiceId);

export function isIdentityComplete(identity: AiIdentity): boolean {
  return (
    identity.setupCompleted &&
    !identity.voiceSetupRequired &&
    isIdentityGender(identity.userGender) &&
    hasChosenVoice(identity)
  );
}

// Set up, and without a voice because the user went on without one; a chosen voice that is no
// longer offered reads as not set up.
const setUpWithoutVoice = (identity: AiIdentity) =>
  identity.setupCompleted && identity.voiceId === "" && isIdentityGender(identity.userGender);

// The wizard is shown until this holds; going on without a voice ends it too, so it does not
// come back at every start (the voice can be chosen in the assistant settings).
export const isSetupSettled = (identity: AiIdentity) => isIdentityComplete(identity) || setUpWithoutVoice(identity);

// What a voice preview says, with the name and address being edited.
export function previewGreeting(assistantName: string, address: string): string {
  const name = sanitizeIdentityText(assistantName, identityTextLimit);
  const whom = sanitizeIdentityText(address, identityTextLimit);
  if (whom && name) return `Hallo ${whom}, ich bin ${name}. Ich bin bereit.`;
  if (whom) return `Hallo ${whom}. Ich bin bereit.`;
  if (name) return `Hallo, ich bin ${name}. Ich bin bereit.`;
  return "Hallo. Ich bin bereit.";
}
