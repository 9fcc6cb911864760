import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorMessage } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { openFileDialog } from "../../components/fileDialogs";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace, orbSizeFor } from "../../components/workspace/ModuleWorkspace";
import { useWindowWidth } from "../../components/workspace/useWindowWidth";
import { formatCents } from "../../texts/money";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { formatLocale } from "../../texts/language";
import { bankingApi, type MonthData } from "./bankingApi";
import type { StatementImport, Transaction } from "./bankingTypes";
import { CashflowVessel } from "./CashflowVessel";
import { ImportList } from "./ImportList";
import { currentMonth, monthOf, monthRange, type Month } from "./month";
import { MonthSwitcher } from "./MonthSwitcher";
import { ReadinessSphere } from "./ReadinessSphere";
import { cloudImportResult, fileNameOf, localImportResult, type ImportResult } from "./statementImport";
import { TransactionList } from "./TransactionList";
import { useImportProgress } from "./useImportProgress";
import "./banking.css";
import { registerBankingTexts } from "./texts/registerBankingTexts";

registerBankingTexts();

const statementFilter = { name: "Kontoauszug", extensions: ["csv", "xlsx"] };

type Counts = Pick<StatementImport, "parsedCount" | "insertedCount" | "duplicateCount">;

const germanOneDecimal = (value: number) => value.toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

// The insight card's advice, only for a month whose figures are complete; German in both
// interface languages, as the card's other texts.
function recommendation(month: MonthData | null): string | null {
  const summary = month?.summary;
  if (!summary?.complete) return null;
  const net = formatCents(summary.netCashflowCents);
  if (summary.netCashflowCents < 0) {
    return `Negativer Netto-Cashflow von ${net} im gewählten Monat — Ausgaben (${formatCents(summary.expensesCents)}) übersteigen die Einnahmen (${formatCents(summary.incomeCents)}).`;
  }
  return summary.marginPct === null
    ? `Positiver Netto-Cashflow von ${net} im gewählten Monat.`
    : `Positiver Netto-Cashflow von ${net} im gewählten Monat bei ${germanOneDecimal(summary.marginPct)}% Marge.`;
}

// The business account month by month: income, expenses, net and margin, the readiness they
// earn, the bookings by category with a choice each, and the statements imported from CSV or
// Excel files. The view follows the month of the newest imported booking.
export function BankingPage() {
  const { t, i18n } = useTranslation("banking");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [month, setMonth] = useState<Month>(() => currentMonth());
  const [imports, setImports] = useState<StatementImport[] | null>(null);
  const [counts, setCounts] = useState<Record<string, Counts>>({});
  const [loadError, setLoadError] = useState<string | null>(null);
  const [importing, setImporting] = useState(false);
  const [importError, setImportError] = useState<string | null>(null);
  const [result, setResult] = useState<ImportResult | null>(null);
  const [monthData, setMonthData] = useState<MonthData | null>(null);
  const [loading, setLoading] = useState(true);
  const [categoryError, setCategoryError] = useState<string | null>(null);
  const [reloads, setReloads] = useState(0);
  const progress = useImportProgress();
  const guard = useRequestGuard();
  const wide = orbSizeFor(useWindowWidth()).wide;

  const load = useCallback(async () => {
    if (session.loading) return true;
    const current = guard();
    setLoading(true);
    // The statements come on their own; the month does not wait for them.
    void bankingApi.imports(cloud).then(
      (list) => current() && setImports(list),
      () => {},
    );
    try {
      const data = await bankingApi.month(cloud, monthRange(month));
      if (current()) {
        setMonthData(data);
        setLoadError(null);
      }
      return true;
    } catch (failure) {
      if (current()) setLoadError(errorMessage(failure));
      return false;
    } finally {
      if (current()) setLoading(false);
    }
    // `reloads` counts the loads asked for by hand.
  }, [session.loading, cloud, guard, month, reloads]);
  useDomainReload("banking", load);

  const chooseCategory = async (transaction: Transaction, categoryId: string) => {
    setCategoryError(null);
    try {
      await bankingApi.setCategory(cloud, transaction.id, categoryId);
      bumpDomains(["banking", "growth"]);
    } catch (failure) {
      setCategoryError(t("transactions.saveFailed", { message: errorMessage(failure) }));
    }
  };

  const importStatement = async () => {
    if (importing) return;
    const chosen = await openFileDialog({ multiple: false, filters: [statementFilter] });
    const path = Array.isArray(chosen) ? (chosen.length === 1 ? chosen[0] : null) : chosen;
    if (!path) return;
    setImportError(null);
    setImporting(true);
    setResult(null);
    progress.follow(fileNameOf(path));
    try {
      let latest: string | null;
      if (cloud) {
        const answer = await bankingApi.importCloud(path);
        setResult(cloudImportResult(path, answer));
        setCounts((known) => ({
          ...known,
          [answer.importId]: { parsedCount: answer.rowCount, insertedCount: answer.inserted, duplicateCount: answer.duplicatesSkipped },
        }));
        latest = answer.latestOccurredOn;
      } else {
        const answer = await bankingApi.importLocal(path);
        const shown = localImportResult(answer);
        setResult(shown);
        setCounts((known) => ({
          ...known,
          [String(answer.id)]: { parsedCount: shown.parsed, insertedCount: shown.inserted, duplicateCount: shown.duplicates },
        }));
        latest = answer.latestOccurredOn;
      }
      const newest = monthOf(latest);
      if (newest) setMonth(newest);
      bumpDomains(["banking", "growth"]);
    } catch (failure) {
      setImportError(errorMessage(failure));
    } finally {
      setImporting(false);
      progress.follow(null);
    }
  };

  const number = (value: number) => new Intl.NumberFormat(formatLocale(i18n.language)).format(value);
  const buttonLabel = !importing
    ? t("import.button")
    : progress.count
      ? t("import.progress", { done: number(progress.count.done), total: number(progress.count.total) })
      : t("import.busy");
  const listed = (imports ?? []).map((statement) => ({ ...statement, ...counts[String(statement.id)] }));
  const summary = monthData?.summary ?? null;
  const readiness = monthData?.readiness ?? null;
  const score = readiness?.score ?? null;
  const incomplete = summary !== null && !summary.complete;
  const euros = (cents: number | undefined) => (cents === undefined ? "—" : formatCents(cents));
  const sphere = <ReadinessSphere readiness={readiness} />;
  const transactions = monthData?.transactions ?? [];
  const importButton = (
    <Button variant="primary" onClick={() => void importStatement()} disabled={importing || session.loading} aria-busy={importing}>
      {buttonLabel}
    </Button>
  );

  return (
    <ModuleWorkspace
      page={pageDefinitions.banking}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={
        cloud ? (
          <Badge tone="accent">{t("cloudBadge")}</Badge>
        ) : incomplete ? (
          <Badge tone="warning">{t("incompleteBadge")}</Badge>
        ) : undefined
      }
      headerExtra={<div className="mv-banking-head">{importButton}</div>}
      insight={
        <InsightCard
          accent="banking"
          metrics={[
            { label: "Netto-Cashflow (Monat)", value: euros(summary?.netCashflowCents) },
            { label: "Scale Readiness", value: score === null ? "—" : `${Math.round(score)} / 100` },
          ]}
          recommendation={recommendation(monthData)}
        />
      }
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
      centreExtra={sphere}
    >
      {importError && (
        <p className="mv-alert mv-alert--error mv-module-section--full" role="alert">
          {importError}
        </p>
      )}
      {result && !importError && (
        <p className="mv-banking-result mv-module-section--full" role="status" data-testid="banking-result">
          {result.fileName}: {t("import.result", { inserted: result.inserted, duplicates: result.duplicates, parsed: result.parsed })}
          {result.needsDecision > 0 && ` ${t("import.needsDecision", { count: result.needsDecision })}`}
        </p>
      )}
      {categoryError && (
        <p className="mv-alert mv-alert--error mv-module-section--full" role="alert">
          {categoryError}
        </p>
      )}
      <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
        <HeroInstrument
          accent="banking"
          eyebrow="Monatsbilanz"
          meta={
            <>
              {incomplete && <Badge tone="warning">Unvollständige Daten</Badge>}
              <MonthSwitcher month={month} onChange={setMonth} />
            </>
          }
          object={
            <div className="mv-banking-overview">
              <CashflowVessel summary={summary} score={score} />
              {!wide && sphere}
            </div>
          }
          readouts={[
            { label: "Einnahmen", value: euros(summary?.incomeCents) },
            { label: "Ausgaben", value: euros(summary?.expensesCents) },
            { label: "Scale Readiness", value: score === null ? "—" : Math.round(score), hint: "von 100 · äußerer Ring" },
          ]}
        />
      </ModuleSection>
      {listed.length > 0 && (
        <ModuleSection title={t("imports.title")} hint={t("imports.hint")} span="full">
          <ImportList imports={listed} />
        </ModuleSection>
      )}
      <ModuleSection title={t("transactions.title")} hint={t("transactions.hint")} action={importButton} span="full">
        {loading && !monthData ? (
          <p className="mv-banking-note">{t("transactions.loading")}</p>
        ) : loadError ? (
          <div className="mv-banking-note">
            <p>{t("transactions.loadFailed", { message: loadError })}</p>
            <Button variant="secondary" onClick={() => setReloads((n) => n + 1)}>
              {t("transactions.reload")}
            </Button>
          </div>
        ) : transactions.length === 0 ? (
          <div className="mv-banking-note">
            <p>{t("transactions.empty")}</p>
            <p className="mv-banking-note__hint">{t("transactions.emptyHint")}</p>
          </div>
        ) : (
          <TransactionList transactions={transactions} categories={monthData?.categories ?? []} onChoose={(row, id) => void chooseCategory(row, id)} />
        )}
      </ModuleSection>
    </ModuleWorkspace>
  );
}
