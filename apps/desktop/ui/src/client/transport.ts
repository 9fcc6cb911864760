import type { CommandName } from "./generated/commandNames";

// The window shell's own services ("plugin:dialog|open", …); the shell checks them by its own table.
export type ShellBuiltIn = `plugin:${string}|${string}`;
export type InvokeName = CommandName | ShellBuiltIn;

// The one way the front end reaches the back end; which bridge carries it is chosen at start.
export interface Transport {
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  // The window shell's own services (dialogs, opener, autostart, updater) come with the desktop
  // window; serve mode has none of them.
  readonly windowShell: boolean;
}

let current: Transport | null = null;

export function setTransport(transport: Transport): void {
  current = transport;
}

function transport(): Transport {
  if (!current) throw new Error("No command bridge was chosen at start");
  return current;
}

export function invoke<T>(name: InvokeName, args: Record<string, unknown> = {}): Promise<T> {
  return transport().invoke(name, args) as Promise<T>;
}

export function hasWindowShell(): boolean {
  return transport().windowShell;
}

export function listen<T = unknown>(event: string, handler: (payload: T) => void): () => void {
  return transport().listen(event, handler as (payload: unknown) => void);
}
