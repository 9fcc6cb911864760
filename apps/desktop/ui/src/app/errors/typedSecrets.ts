// What was typed into password fields (the sign-in password, backup passphrases, API keys) is
// known only to the page: an error report is cleared of it before it is sent, wherever an
// error's text carried it. The values stay in this page's memory and nowhere else.

export const typedSecretMark = "[redacted:password]";

// A value this short gives nothing away and would blank out every like letter of a report.
const shortestKept = 4;
const keptFields = 16;
const keptEarlier = 16;

// The current value of each field typed into, the fields left or cleared since included.
const fields = new Map<HTMLInputElement, string>();
// Values a field held before something else replaced them at once (a paste, a new entry).
const earlier: string[] = [];

function keep<T>(list: T[], value: T, limit: number): void {
  list.push(value);
  if (list.length > limit) list.shift();
}

function isSecretField(target: EventTarget | null): target is HTMLInputElement {
  return target instanceof HTMLInputElement && target.type === "password";
}

function noteTyped(field: HTMLInputElement): void {
  const before = fields.get(field) ?? "";
  const value = field.value;
  if (value === "") return; // a field cleared still holds what was in it
  // A key pressed or deleted changes the same secret; a whole new value is another one.
  const sameSecret = value.startsWith(before) || before.startsWith(value);
  if (!sameSecret) keep(earlier, before, keptEarlier);
  fields.delete(field);
  fields.set(field, value);
  if (fields.size > keptFields) fields.delete(fields.keys().next().value as HTMLInputElement);
}

// Notes every value typed into a password field of the document; the returned function stops.
export function followTypedSecrets(target: Document = document): () => void {
  const onInput = (event: Event) => {
    if (isSecretField(event.target)) noteTyped(event.target);
  };
  target.addEventListener("input", onInput, true);
  return () => target.removeEventListener("input", onInput, true);
}

// The forms a value takes inside an error's text: as typed, inside JSON, inside an address.
function formsOf(value: string): string[] {
  return [value, JSON.stringify(value).slice(1, -1), encodeURIComponent(value)];
}

function typedSecrets(): string[] {
  const present = [...document.querySelectorAll("input")].filter(isSecretField).map((field) => field.value);
  const all = new Set([...fields.values(), ...earlier, ...present].filter((value) => value.length >= shortestKept));
  // The longest first, so that a secret inside another is not cut out of it first.
  return [...all].flatMap(formsOf).sort((a, b) => b.length - a.length);
}

export function clearTypedSecrets(text: string): string {
  return typedSecrets().reduce((current, secret) => current.split(secret).join(typedSecretMark), text);
}

