// The id a money write carries as its operation id: random where the browser view can make
// one, else the time and a random fraction, both in base 36.
export function newIntentId(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return `intent-${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 12)}`;
}
