import type { CloudImportAnswer, LocalImportAnswer } from "./bankingTypes";

// What the result line tells about one import.
export interface ImportResult {
  fileName: string;
  inserted: number;
  duplicates: number;
  parsed: number;
  needsDecision: number;
}

export function cloudImportResult(fileName: string, answer: CloudImportAnswer): ImportResult {
  return {
    fileName,
    inserted: answer.inserted,
    duplicates: answer.duplicatesSkipped,
    parsed: answer.rowCount,
    needsDecision: answer.needsDecision,
  };
}

export function localImportResult(answer: LocalImportAnswer): ImportResult {
  return {
    fileName: answer.originalFilename,
    inserted: answer.insertedCount ?? 0,
    duplicates: answer.duplicateCount ?? 0,
    parsed: answer.parsedCount ?? answer.rowCount,
    needsDecision: 0,
  };
}
