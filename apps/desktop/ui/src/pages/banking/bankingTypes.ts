// What the banking commands answer, as the page reads it.

// A statement import as listed: locally the id is a number, in the cloud a text.
export interface StatementImport {
  id: number | string;
  originalFilename: string;
  importedAt: string;
  rowCount: number;
  format?: string;
  parsedCount?: number;
  insertedCount?: number;
  duplicateCount?: number;
  // A hosted import a kill or a failure cut off before its last page.
  incomplete?: boolean;
  // A hosted import whose later pages this run is still sending.
  running?: boolean;
}

// import_bank_statement: the stored import with its counts.
export interface LocalImportAnswer extends StatementImport {
  id: number;
  parsedCount?: number;
  insertedCount?: number;
  duplicateCount?: number;
  latestOccurredOn: string | null;
}

// import_bank_statement_cloud: the backend's outcome.
export interface CloudImportAnswer {
  importId: string;
  alreadyImported: boolean;
  rowCount: number;
  inserted: number;
  duplicatesSkipped: number;
  provenDuplicates: number;
  inferredDuplicates: number;
  needsDecision: number;
  accountStated: boolean;
  latestOccurredOn: string | null;
}

// "mirevast://bank-import-progress"
// list_running_bank_imports: an import running now, as far as it has come.
export type RunningImport = ImportProgressEvent;

export interface ImportProgressEvent {
  file: string;
  phase: "reading" | "saving" | "sending";
  done: number;
  total: number;
}

// A booking as listed: locally the ids are numbers, in the cloud texts.
export interface Transaction {
  id: number | string;
  occurredOn: string;
  description: string;
  amountCents: number;
  currency: string;
  direction: string;
  categoryId: number | string | null;
  categoryConfidencePct: number | null;
}

export interface Category {
  id: number | string;
  name: string;
}

// cashflow_summary and cloud_cashflow_summary
export interface CashflowSummary {
  incomeCents: number;
  expensesCents: number;
  netCashflowCents: number;
  marginPct: number | null;
  complete: boolean;
}

// scale_readiness and cloud_scale_readiness
export interface ScaleReadiness {
  score: number | null;
  factors: { name: string; score: number; weight: number }[];
}
