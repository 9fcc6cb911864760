import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useSessionStore } from "../../client/sessionStore";
import { isCloudActive, needsCloudAccount } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { ErrorAlert } from "../../components/ErrorAlert";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { moduleEntry } from "../../components/workspace/moduleEntry";
import { useNoDataText } from "../../components/workspace/useNoDataText";
import { ModuleWorkspace, orbSizeFor } from "../../components/workspace/ModuleWorkspace";
import { useWindowWidth } from "../../components/workspace/useWindowWidth";
import { usePagedQuery, type ListWindow } from "../../components/paging/usePagedQuery";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { formatLocale } from "../../texts/language";
import { formatCents } from "../../texts/money";
import { bankingApi } from "./bankingApi";
import { BankingOverview } from "./BankingOverview";
import { bankingRecommendation } from "./bankingRecommendation";
import { ImportList } from "./ImportList";
import { currentMonth, monthRange, type Month } from "./month";
import { ReadinessSphere } from "./ReadinessSphere";
import { TransactionsSection } from "./TransactionsSection";
import { useStatementImport } from "./useStatementImport";
import "./banking.css";
import { registerBankingTexts } from "./texts/registerBankingTexts";

registerBankingTexts();

// Bookings a page holds: an opened category shows all of its bookings on the page at once.
const bookingPage = 100;

// The business account month by month: income, expenses, net and margin, the readiness they
// earn, the bookings by category with a choice each, and the statements imported from CSV or
// Excel files. The view follows the month of the newest imported booking.
export function BankingPage() {
  const { t, i18n } = useTranslation("banking");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [month, setMonth] = useState<Month>(() => currentMonth());
  const wide = orbSizeFor(useWindowWidth()).wide;
  const readMonth = useCallback(() => bankingApi.month(cloud, monthRange(month)), [cloud, month]);
  const readBookings = useCallback((window: ListWindow) => bankingApi.bookings(cloud, monthRange(month), window), [cloud, month]);
  const readImports = useCallback(() => bankingApi.imports(cloud), [cloud]);
  // The statements come on their own; the month does not wait for them.
  const monthData = useDomainQuery("banking", session.loading ? null : readMonth);
  const bookings = usePagedQuery("banking", session.loading ? null : readBookings, bookingPage);
  const imports = useDomainQuery("banking", session.loading ? null : readImports);
  const signInFirst = needsCloudAccount(useSessionStore((s) => s.runtimeMode), cloud);
  const statement = useStatementImport(cloud, signInFirst, setMonth);
  // The import buttons stand at the top and at the bookings; what went wrong is brought into view.
  const errorLine = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (statement.error) errorLine.current?.scrollIntoView?.({ block: "nearest" });
  }, [statement.error]);

  const number = (value: number) => new Intl.NumberFormat(formatLocale(i18n.language)).format(value);
  const buttonLabel = !statement.importing
    ? t("import.button")
    : statement.progress
      ? t("import.progress", { done: number(statement.progress.done), total: number(statement.progress.total) })
      : t("import.busy");
  const listed = (imports.data ?? []).map((row) => ({ ...row, ...statement.counts[String(row.id)] }));
  const summary = monthData.data?.summary ?? null;
  const noData = useNoDataText(monthData.error !== null);
  const score = monthData.data?.readiness?.score ?? null;
  const incomplete = summary !== null && !summary.complete;
  const sphere = <ReadinessSphere readiness={monthData.data?.readiness ?? null} />;
  const { result } = statement;
  const importButton = (
    <Button variant="primary" onClick={() => void statement.start()} disabled={statement.importing || session.loading} aria-busy={statement.importing}>
      {buttonLabel}
    </Button>
  );

  return (
    <ModuleWorkspace
      page={pageDefinitions.banking}
      entry={moduleEntry(t, "003", () => void navigate("/"))}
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
            { label: "Netto-Cashflow (Monat)", value: summary ? formatCents(summary.netCashflowCents) : "—" },
            { label: "Scale Readiness", value: score === null ? "—" : `${Math.round(score)} / 100` },
          ]}
          recommendation={bankingRecommendation(monthData.data)}
        />
      }
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
      centreExtra={sphere}
    >
      {statement.error && (
        <div ref={errorLine} className="mv-module-section--full">
          <ErrorAlert error={statement.error} />
        </div>
      )}
      {result && !statement.error && (
        <p className="mv-banking-result mv-module-section--full" role="status" data-testid="banking-result">
          {result.fileName}: {t("import.result", { inserted: result.inserted, duplicates: result.duplicates, parsed: result.parsed })}
          {result.needsDecision > 0 && ` ${t("import.needsDecision", { count: result.needsDecision })}`}
        </p>
      )}
      <BankingOverview month={month} onMonth={setMonth} summary={summary} score={score} sphere={!wide && sphere} noData={noData} />
      {listed.length > 0 && (
        <ModuleSection title={t("imports.title")} hint={t("imports.hint")} span="full">
          <ImportList imports={listed} />
        </ModuleSection>
      )}
      <TransactionsSection cloud={cloud} month={monthData} bookings={bookings} importButton={importButton} onFiles={statement.drop} />
    </ModuleWorkspace>
  );
}
