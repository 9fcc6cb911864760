import { vi } from "vitest";
import { setTransport, type InvokeName, type Transport } from "../client/transport";

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

// A bridge for component tests: answers come from `answers`, events are pushed with `emit`.
export function installFakeTransport(answers: Answers = {}, { windowShell = true } = {}) {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const invoke = vi.fn(async (name: string, args: Record<string, unknown>) => {
    const answer = answers[name as InvokeName];
    if (!answer) throw `Command ${name} not found`;
    return answer(args);
  });
  const transport: Transport = {
    windowShell,
    invoke,
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set.add(handler));
      return () => void set.delete(handler);
    },
  };
  setTransport(transport);
  return {
    invoke,
    emit: (event: string, payload: unknown) => listeners.get(event)?.forEach((handler) => handler(payload)),
    listenerCount: (event: string) => listeners.get(event)?.size ?? 0,
  };
}
