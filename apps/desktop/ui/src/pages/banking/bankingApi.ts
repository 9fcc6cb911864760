import { invoke } from "../../client/transport";
import { pageOrEmpty, type ListPage, type ListWindow } from "../../components/paging/usePagedQuery";
import type {
  CashflowSummary,
  Category,
  CloudImportAnswer,
  LocalImportAnswer,
  RunningImport,
  ScaleReadiness,
  StatementImport,
  Transaction,
} from "./bankingTypes";

export interface DateRange {
  from: string;
  to: string;
}

export interface MonthData {
  categories: Category[];
  summary: CashflowSummary | null;
  readiness: ScaleReadiness | null;
}

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
// A cloud list that answers nothing is an empty list.
export const bankingApi = {
  importLocal: (source: Record<string, unknown>) => invoke<LocalImportAnswer>("import_bank_statement", source),
  importCloud: (source: Record<string, unknown>) => invoke<CloudImportAnswer>("import_bank_statement_cloud", source),
  // Imports this run is doing now, also those a page before a reload began.
  running: () => invoke<RunningImport[]>("list_running_bank_imports"),
  // A failed or empty cloud list is no list.
  imports: (cloud: boolean): Promise<StatementImport[]> =>
    cloud
      ? invoke<StatementImport[] | null>("list_cloud_bank_imports").then(
          (list) => list ?? [],
          () => [],
        )
      : invoke<StatementImport[]>("list_bank_imports"),
  // The month's figures are the back end's, over all its bookings; the bookings come a page at a time.
  month: async (cloud: boolean, range: DateRange): Promise<MonthData> => {
    const [categories, summary, readiness] = await Promise.all(
      cloud
        ? [
            invoke<Category[] | null>("list_cloud_transaction_categories"),
            invoke<CashflowSummary | null>("cloud_cashflow_summary", { ...range }),
            invoke<ScaleReadiness | null>("cloud_scale_readiness", { ...range }),
          ]
        : [
            invoke<Category[]>("list_transaction_categories"),
            invoke<CashflowSummary>("cashflow_summary", { ...range }),
            invoke<ScaleReadiness>("scale_readiness", { ...range }),
          ],
    );
    return { categories: categories ?? [], summary, readiness };
  },
  bookings: (cloud: boolean, range: DateRange, window: ListWindow): Promise<ListPage<Transaction>> =>
    cloud
      ? invoke<ListPage<Transaction> | null>("list_cloud_bank_transactions_in_range", { ...range, ...window }).then((page) =>
          pageOrEmpty(page, window),
        )
      : invoke<ListPage<Transaction>>("list_bank_transactions_in_range", { ...range, ...window }),
  // The cloud takes both ids as texts.
  setCategory: (cloud: boolean, transactionId: number | string, categoryId: number | string) =>
    cloud
      ? invoke("set_cloud_transaction_category", { transactionId: String(transactionId), categoryId: String(categoryId) })
      : invoke("set_transaction_category", { transactionId: Number(transactionId), categoryId: Number(categoryId) }),
};
