import type { StatementImport } from "./bankingTypes";
import { monthOf, type Month } from "./month";

export interface ImportGroup {
  key: string; // "YYYY-MM", or "" for imports without a readable month
  month: Month | null;
  imports: StatementImport[];
  rows: number;
}

// The imports by the month they were made in, newest month first, each month's newest first.
export function importGroups(imports: readonly StatementImport[]): ImportGroup[] {
  const groups = new Map<string, ImportGroup>();
  for (const statement of imports) {
    const month = monthOf(statement.importedAt);
    const key = month ? `${month.year}-${String(month.month).padStart(2, "0")}` : "";
    const group = groups.get(key) ?? { key, month, imports: [], rows: 0 };
    group.imports.push(statement);
    group.rows += statement.rowCount;
    groups.set(key, group);
  }
  const newestFirst = (a: StatementImport, b: StatementImport) => b.importedAt.localeCompare(a.importedAt);
  return [...groups.values()]
    .map((group) => ({ ...group, imports: [...group.imports].sort(newestFirst) }))
    .sort((a, b) => b.key.localeCompare(a.key));
}
