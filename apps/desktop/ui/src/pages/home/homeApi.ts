import { invoke, type InvokeName } from "../../client/transport";
import { isMissingCommand } from "./homeRules";

// One read of the page: its value, or nothing for a command this build lacks.
export async function readUnlessMissing<T>(name: InvokeName, args?: Record<string, unknown>): Promise<T | null> {
  try {
    return (await invoke<T>(name, args)) ?? null;
  } catch (failure) {
    if (isMissingCommand(failure)) return null;
    throw failure;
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
