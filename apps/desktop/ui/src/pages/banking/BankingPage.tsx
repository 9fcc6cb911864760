import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorMessage } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { openFileDialog } from "../../components/fileDialogs";
import { LineIcon } from "../../components/LineIcon";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { formatLocale } from "../../texts/language";
import { bankingApi } from "./bankingApi";
import type { StatementImport } from "./bankingTypes";
import { ImportList } from "./ImportList";
import { currentMonth, monthOf, type Month } from "./month";
import { MonthSwitcher } from "./MonthSwitcher";
import { cloudImportResult, fileNameOf, localImportResult, type ImportResult } from "./statementImport";
import { useImportProgress } from "./useImportProgress";
import "./banking.css";
import { registerBankingTexts } from "./texts/registerBankingTexts";

registerBankingTexts();

const icon = (
  <LineIcon>
    <path d="M3 10l9-6 9 6" />
    <path d="M5 10v8M9.5 10v8M14.5 10v8M19 10v8M3 20h18" />
  </LineIcon>
);

const statementFilter = { name: "Kontoauszug", extensions: ["csv", "xlsx"] };

type Counts = Pick<StatementImport, "parsedCount" | "insertedCount" | "duplicateCount">;

// The business account's statements: imported from a CSV or Excel file, each booking once, and
// the statements imported so far. The view follows the month of the newest imported booking.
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
  const progress = useImportProgress();
  const guard = useRequestGuard();

  const load = useCallback(async () => {
    if (session.loading) return true;
    const current = guard();
    try {
      const list = await bankingApi.imports(cloud);
      if (current()) {
        setImports(list);
        setLoadError(null);
      }
      return true;
    } catch (failure) {
      if (current()) setLoadError(errorMessage(failure));
      return false;
    }
  }, [session.loading, cloud, guard]);
  useDomainReload("banking", load);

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

  return (
    <ModuleWorkspace
      accent="banking"
      icon={icon}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      headerExtra={
        <div className="mv-banking-head">
          <MonthSwitcher month={month} onChange={setMonth} />
          <Button variant="primary" onClick={() => void importStatement()} disabled={importing || session.loading} aria-busy={importing}>
            {buttonLabel}
          </Button>
        </div>
      }
      insight={<InsightCard accent="banking" metrics={[]} />}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
    >
      {(importError ?? loadError) && (
        <p className="mv-alert mv-alert--error mv-module-section--full" role="alert">
          {importError ?? loadError}
        </p>
      )}
      {result && !importError && (
        <p className="mv-banking-result mv-module-section--full" role="status" data-testid="banking-result">
          {result.fileName}: {t("import.result", { inserted: result.inserted, duplicates: result.duplicates, parsed: result.parsed })}
          {result.needsDecision > 0 && ` ${t("import.needsDecision", { count: result.needsDecision })}`}
        </p>
      )}
      {listed.length > 0 && (
        <ModuleSection title={t("imports.title")} hint={t("imports.hint")} span="full">
          <ImportList imports={listed} />
        </ModuleSection>
      )}
    </ModuleWorkspace>
  );
}
