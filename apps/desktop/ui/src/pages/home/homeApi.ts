import { errorMessage } from "../../client/errors";
import { invoke, type InvokeName } from "../../client/transport";
import { isMissingCommand } from "./homeRules";

// One read of the page: its value, nothing for a command this build lacks, or its failure.
export type Read<T> = { ok: true; value: T | null } | { ok: false; error: string };

export async function read<T>(name: InvokeName, args?: Record<string, unknown>): Promise<Read<T>> {
  try {
    return { ok: true, value: (await invoke<T>(name, args)) ?? null };
  } catch (failure) {
    if (isMissingCommand(failure)) return { ok: true, value: null };
    return { ok: false, error: errorMessage(failure) };
  }
}

// A read whose failure is as good as no answer.
export async function readQuietly<T>(name: InvokeName, args?: Record<string, unknown>): Promise<T | null> {
  try {
    return await invoke<T>(name, args);
  } catch {
    return null;
  }
}

// The brain's graph of the last 30 days, in the shape the caller draws.
export const brainGraphOfMonth = <T>() => invoke<T>("get_brain_graph", { range: "30d" });
