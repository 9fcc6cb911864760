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
export interface ImportProgressEvent {
  file: string;
  phase: "reading" | "saving" | "sending";
  done: number;
  total: number;
}
