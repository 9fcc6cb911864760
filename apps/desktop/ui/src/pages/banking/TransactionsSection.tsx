import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { FileDropHint, FileDropZone } from "../../components/FileDropZone";
import { ModuleSection } from "../../components/ModuleSection";
import { bumpDomains } from "../../refresh/domainStore";
import type { DomainQuery } from "../../refresh/useDomainQuery";
import { bankingApi, type MonthData } from "./bankingApi";
import type { Transaction } from "./bankingTypes";
import { TransactionList } from "./TransactionList";

interface Props {
  cloud: boolean;
  month: DomainQuery<MonthData>;
  importButton: ReactNode;
  onFiles: (files: File[]) => void;
}

// The month's bookings by category, each with its category choice, saved at once. A statement
// dropped on the card is imported as a chosen one is.
export function TransactionsSection({ cloud, month, importButton, onFiles }: Props) {
  const { t } = useTranslation("banking");
  const [categoryError, setCategoryError] = useState<string | null>(null);
  const transactions = month.data?.transactions ?? [];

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
          {month.loading && !month.data ? (
            <p className="mv-banking-note">{t("transactions.loading")}</p>
          ) : month.error ? (
            <div className="mv-banking-note">
              <p>{t("transactions.loadFailed", { message: month.error })}</p>
              <Button variant="secondary" onClick={() => void month.reload()}>
                {t("transactions.reload")}
              </Button>
            </div>
          ) : transactions.length === 0 ? (
            <div className="mv-banking-note">
              <p>{t("transactions.empty")}</p>
              <p className="mv-banking-note__hint">{t("transactions.emptyHint")}</p>
            </div>
          ) : (
            <TransactionList transactions={transactions} categories={month.data?.categories ?? []} onChoose={(row, id) => void chooseCategory(row, id)} />
          )}
        </ModuleSection>
      </FileDropZone>
    </>
  );
}
