// Which released browser opens the preview, or which release is missing. Any browser of the
// program catalogue will do; the first one released with the right to open a path wins.

// What the preview needs of one row of app_control_list.
export interface ProgramRow {
  appKey: string;
  displayName: string;
  kind: string;
  status: string;
  capabilities: string[];
  installed: boolean;
}

export type BrowserChoice =
  | { kind: "ready"; appKey: string; displayName: string }
  // A browser is released, but not for opening a file or address.
  | { kind: "cannotOpen"; displayName: string }
  | { kind: "none" };

export const openPathRight = "open_path";

export function previewBrowser(rows: readonly ProgramRow[]): BrowserChoice {
  const released = rows.filter((row) => row.kind === "browser" && row.status === "allowed" && row.installed);
  const ready = released.find((row) => row.capabilities.includes(openPathRight));
  if (ready) return { kind: "ready", appKey: ready.appKey, displayName: ready.displayName };
  return released.length > 0 ? { kind: "cannotOpen", displayName: released[0].displayName } : { kind: "none" };
}
