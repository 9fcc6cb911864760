import { api } from "../../client/api";

export interface ClientErrorReport {
  label: string | null;
  message: string;
  stack: string;
}

// Reporting must never add a second failure to the first one.
export function reportClientError(report: ClientErrorReport): void {
  api.recordClientError(report.label ?? null, report.message, report.stack).catch(() => undefined);
}
