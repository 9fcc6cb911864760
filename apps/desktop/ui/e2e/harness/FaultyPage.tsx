// The harness's extra page: its own module, so the harness build gives it a chunk of its own.
export function FaultyPage(): never {
  throw new Error("Absichtlich kaputt für test@example.de");
}
