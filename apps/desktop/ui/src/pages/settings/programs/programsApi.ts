import { invoke } from "../../../client/transport";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

export type AppStatus = "not_asked" | "allowed" | "denied";
export type AppKind = "browser" | "file_manager" | "desktop_app" | "web_app" | "custom";

// One program of the released-programs list, as the store answers it.
export interface AppAccessEntry {
  appKey: string;
  displayName: string;
  kind: AppKind;
  executablePath: string | null;
  launchTarget: string | null;
  status: AppStatus;
  capabilities: string[];
  decidedAt: string | null;
  lastUsedAt: string | null;
  installed: boolean;
  supportedCapabilities: string[];
}

// One row of the app-control audit.
export interface AppAuditEntry {
  id: number;
  action: string;
  detailsJson: string | null;
  riskLevel: string | null;
  result: string | null;
  createdAt: string;
}

// Where a released shell writes: the folders it always may, and those the user named for it.
export interface ShellFolders {
  standard: string[];
  named: string[];
}

// Every decision answers the whole list again, freshly looked up on this machine.
export const programsApi = {
  list: () => invoke<AppAccessEntry[]>("app_control_list"),
  decide: (appKey: string, allow: boolean, capabilities: string[]) =>
    invoke<AppAccessEntry[]>("app_control_decide", { input: { appKey, allow, capabilities } }),
  // Releasing a shell with the folders it writes besides the standard ones.
  releaseShell: (appKey: string, capabilities: string[], writeFolders: string[]) =>
    invoke<AppAccessEntry[]>("app_control_decide", { input: { appKey, allow: true, capabilities, writeFolders } }),
  shellFolders: (appKey: string) => invoke<ShellFolders>("app_control_shell_folders", { appKey }),
  reset: (appKey: string) => invoke<AppAccessEntry[]>("app_control_reset", { appKey }),
  addCustom: (displayName: string, executablePath: string) =>
    invoke<AppAccessEntry[]>("app_control_add_custom", { displayName, executablePath }),
  remove: (appKey: string) => invoke<AppAccessEntry[]>("app_control_remove", { appKey }),
  audit: (limit: number) => invoke<AppAuditEntry[]>("app_control_audit", { limit }),
  // What the tried program answered: the window brought forward or the program started.
  test: (appKey: string) => invoke<string>("app_control_test", { appKey }),
};

export const useProgramList = () => useDomainQuery("appControl", programsApi.list);
