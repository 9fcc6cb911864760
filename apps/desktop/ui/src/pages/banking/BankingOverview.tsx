import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { formatCents } from "../../texts/money";
import type { CashflowSummary } from "./bankingTypes";
import { CashflowVessel } from "./CashflowVessel";
import type { Month } from "./month";
import { MonthSwitcher } from "./MonthSwitcher";

interface Props {
  month: Month;
  onMonth: (month: Month) => void;
  summary: CashflowSummary | null;
  score: number | null;
  // The readiness sphere, here only where the orb's column does not hold it.
  sphere: ReactNode;
  noData: string;
}

// The month's balance: the vessel of income and expenses, and its readouts.
export function BankingOverview({ month, onMonth, summary, score, sphere, noData }: Props) {
  const { t } = useTranslation("banking");
  const incomplete = summary !== null && !summary.complete;
  const euros = (cents: number | undefined) => (cents === undefined ? "—" : formatCents(cents));
  return (
    <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
      <HeroInstrument
        accent="banking"
        eyebrow="Monatsbilanz"
        meta={
          <>
            {incomplete && <Badge tone="warning">Unvollständige Daten</Badge>}
            <MonthSwitcher month={month} onChange={onMonth} />
          </>
        }
        object={
          <div className="mv-banking-overview">
            <CashflowVessel summary={summary} score={score} noData={noData} />
            {sphere}
          </div>
        }
        readouts={[
          { label: "Einnahmen", value: euros(summary?.incomeCents) },
          { label: "Ausgaben", value: euros(summary?.expensesCents) },
          { label: "Scale Readiness", value: score === null ? "—" : Math.round(score), hint: "von 100 · äußerer Ring" },
        ]}
      />
    </ModuleSection>
  );
}
