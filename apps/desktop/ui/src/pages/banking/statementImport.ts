import type { CloudImportAnswer, LocalImportAnswer } from "./bankingTypes";

// What the result line tells about one import.
export interface ImportResult {
  fileName: string;
  inserted: number;
  duplicates: number;
  parsed: number;
  needsDecision: number;
}

// The last part of a path, after "/" or "\".
export const fileNameOf = (path: string) => path.split(/[/\\]/).pop() ?? path;

export function cloudImportResult(path: string, answer: CloudImportAnswer): ImportResult {
  return {
    fileName: fileNameOf(path),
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
