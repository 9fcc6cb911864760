import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { FileDropHint, FileDropZone } from "../../components/FileDropZone";
import { ModuleSection } from "../../components/ModuleSection";
import { ListPager } from "../../components/paging/ListPager";
import type { PagedQuery } from "../../components/paging/usePagedQuery";
import { bumpDomains } from "../../refresh/domainStore";
import type { DomainQuery } from "../../refresh/useDomainQuery";
import { bankingApi, type MonthData } from "./bankingApi";
import type { Transaction } from "./bankingTypes";
import { TransactionList, type MonthFacts } from "./TransactionList";

interface Props {
  cloud: boolean;
  month: DomainQuery<MonthData>;
  bookings: PagedQuery<Transaction>;
  importButton: ReactNode;
  onFiles: (files: File[]) => void;
}

// The month's whole count and sums as the back end gives them, once both have come.
function monthFacts(total: number | null | undefined, summary: MonthData["summary"] | undefined): MonthFacts | null {
  if (total === null || total === undefined || !summary) return null;
  return { count: total, incomeCents: summary.incomeCents, expensesCents: summary.expensesCents, netCents: summary.netCashflowCents };
}

// A page of the month's bookings by category, each with its category choice, saved at once; the
// month's header counts and sums all of its bookings. A statement dropped on the card is
// imported as a chosen one is.
export function TransactionsSection({ cloud, month, bookings, importButton, onFiles }: Props) {
  const { t } = useTranslation("banking");
  const [categoryError, setCategoryError] = useState<string | null>(null);
  const transactions = bookings.rows;
  const page = bookings.query;
  const error = page.error ?? month.error;
  const reload = () => Promise.all([page.reload(), month.reload()]);

  const chooseCategory = async (transaction: Transaction, categoryId: string) => {
    setCategoryError(null);
    try {
      await bankingApi.setCategory(cloud, transaction.id, categoryId);
      bumpDomains(["banking", "growth"]);
    } catch (failure) {
      setCategoryError(t("transactions.saveFailed", { message: errorMessage(failure) }));
    }
  };

  return (
    <>
      {categoryError && (
        <p className="mv-alert mv-alert--error mv-module-section--full" role="alert">
          {categoryError}
        </p>
      )}
      <FileDropZone className="mv-module-section--full" onFiles={onFiles}>
        <ModuleSection title={t("transactions.title")} hint={t("transactions.hint")} action={importButton} span="full">
          <FileDropHint />
          {page.loading && !page.data ? (
            <p className="mv-banking-note">{t("transactions.loading")}</p>
          ) : error ? (
            <div className="mv-banking-note">
              <p>{t("transactions.loadFailed", { message: error })}</p>
              <Button variant="secondary" onClick={() => void reload()}>
                {t("transactions.reload")}
              </Button>
            </div>
          ) : transactions.length === 0 ? (
            <div className="mv-banking-note">
              <p>{t("transactions.empty")}</p>
              <p className="mv-banking-note__hint">{t("transactions.emptyHint")}</p>
            </div>
          ) : (
            <>
              <TransactionList
                transactions={transactions}
                categories={month.data?.categories ?? []}
                whole={monthFacts(page.data?.total, month.data?.summary)}
                onChoose={(row, id) => void chooseCategory(row, id)}
              />
              <ListPager list={bookings} />
            </>
          )}
        </ModuleSection>
      </FileDropZone>
    </>
  );
}
