import { api } from "../../client/api";
import { clearTypedSecrets } from "./typedSecrets";

export interface ClientErrorReport {
  label: string | null;
  message: string;
  stack: string;
}

// Reporting must never add a second failure to the first one. Nothing typed into a password
// field leaves the page with it.
export function reportClientError(report: ClientErrorReport): void {
  api
    .recordClientError(report.label ?? null, clearTypedSecrets(report.message), clearTypedSecrets(report.stack))
    .catch(() => undefined);
}
