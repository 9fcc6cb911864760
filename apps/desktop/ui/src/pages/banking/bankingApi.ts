import { invoke } from "../../client/transport";
import type {
  CashflowSummary,
  Category,
  CloudImportAnswer,
  LocalImportAnswer,
  ScaleReadiness,
  StatementImport,
  Transaction,
} from "./bankingTypes";

export interface DateRange {
  from: string;
  to: string;
}

export interface MonthData {
  transactions: Transaction[];
  categories: Category[];
  summary: CashflowSummary | null;
  readiness: ScaleReadiness | null;
}

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
// A cloud list that answers nothing is an empty list.
export const bankingApi = {
  importLocal: (source: Record<string, unknown>) => invoke<LocalImportAnswer>("import_bank_statement", source),
  importCloud: (source: Record<string, unknown>) => invoke<CloudImportAnswer>("import_bank_statement_cloud", source),
  // A failed or empty cloud list is no list.
  imports: (cloud: boolean): Promise<StatementImport[]> =>
    cloud
      ? invoke<StatementImport[] | null>("list_cloud_bank_imports").then(
          (list) => list ?? [],
          () => [],
        )
      : invoke<StatementImport[]>("list_bank_imports"),
  month: async (cloud: boolean, range: DateRange): Promise<MonthData> => {
    const [transactions, categories, summary, readiness] = await Promise.all(
      cloud
        ? [
            invoke<Transaction[] | null>("list_cloud_bank_transactions_in_range", { ...range }),
            invoke<Category[] | null>("list_cloud_transaction_categories"),
            invoke<CashflowSummary | null>("cloud_cashflow_summary", { ...range }),
            invoke<ScaleReadiness | null>("cloud_scale_readiness", { ...range }),
          ]
        : [
            invoke<Transaction[]>("list_bank_transactions_in_range", { ...range }),
            invoke<Category[]>("list_transaction_categories"),
            invoke<CashflowSummary>("cashflow_summary", { ...range }),
            invoke<ScaleReadiness>("scale_readiness", { ...range }),
          ],
    );
    return { transactions: transactions ?? [], categories: categories ?? [], summary, readiness };
  },
  // The cloud takes both ids as texts.
  setCategory: (cloud: boolean, transactionId: number | string, categoryId: number | string) =>
    cloud
      ? invoke("set_cloud_transaction_category", { transactionId: String(transactionId), categoryId: String(categoryId) })
      : invoke("set_transaction_category", { transactionId: Number(transactionId), categoryId: Number(categoryId) }),
};
