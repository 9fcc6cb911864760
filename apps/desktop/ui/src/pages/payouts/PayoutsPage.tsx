import { useCallback, useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { ErrorAlert } from "../../components/ErrorAlert";
import { ModuleSection } from "../../components/ModuleSection";
import { ListPager } from "../../components/paging/ListPager";
import { usePagedQuery, type ListWindow } from "../../components/paging/usePagedQuery";
import { InsightCard } from "../../components/workspace/InsightCard";
import { moduleEntry } from "../../components/workspace/moduleEntry";
import { useNoDataText } from "../../components/workspace/useNoDataText";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { ManualPayoutForm } from "./ManualPayoutForm";
import { PayoutAttempts } from "./PayoutAttempts";
import { payoutInsight } from "./payoutInsight";
import { PayoutList } from "./PayoutList";
import { PayoutOverview } from "./PayoutOverview";
import { payoutsApi } from "./payoutsApi";
import { PayoutSuggestion } from "./PayoutSuggestion";
import type { Payout } from "./payoutTypes";
import { monthRanges } from "./periodRanges";
import { bumpPayoutDomains, usePayoutWrites } from "./usePayoutWrites";
import "./payouts.css";
import { registerPayoutsTexts } from "./texts/registerPayoutsTexts";

registerPayoutsTexts();

// The owner's payouts: this month against the last, a payout proposed from a sentence or typed
// by hand (each written at most once, whatever happens to the answer), and the list.
export function PayoutsPage() {
  const { t } = useTranslation("payouts");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const ranges = useMemo(() => monthRanges(), []);
  // The month comparison is read beside the list, not after it: it never waits for a page.
  const readComparison = useCallback(async () => {
    const [analytics, entries] = await Promise.all([payoutsApi.analytics(cloud, ranges), payoutsApi.monthEntries(cloud, ranges)]);
    return { analytics, entries };
  }, [cloud, ranges]);
  const comparison = useDomainQuery("payouts", session.loading ? null : readComparison);
  const readPage = useCallback((window: ListWindow) => payoutsApi.page(cloud, window), [cloud]);
  const list = usePagedQuery("payouts", session.loading ? null : readPage);
  const loaded = list.query;
  const reload = useCallback(() => Promise.all([loaded.reload(), comparison.reload()]), [loaded, comparison]);
  const writes = usePayoutWrites(cloud, session.authenticated, reload);
  const payouts = list.rows;
  const analytics = comparison.data?.analytics ?? null;

  const update = async (payout: Payout, occurredOn: string, amountCents: number, changed: string) => {
    await payoutsApi.update(payout.id, occurredOn, amountCents, changed);
    bumpPayoutDomains();
  };

  // Only on the owner's yes; a deletion that fails is not reported, the list shows what stands.
  const remove = async (payout: Payout) => {
    if (!window.confirm(t("list.confirmDelete"))) return;
    try {
      await payoutsApi.remove(cloud, payout.id);
      bumpPayoutDomains();
    } catch {
      // the payout stays listed
    }
  };

  const confirmSuggestion = async (request: Parameters<typeof writes.send>[0]) => {
    if (!(await writes.send(request))) return false;
    bumpPayoutDomains();
    return true;
  };

  const entries = comparison.data?.entries ?? null;
  const noData = useNoDataText(comparison.error !== null);
  const insight = payoutInsight(analytics, t);

  return (
    <ModuleWorkspace
      page={pageDefinitions.payouts}
      entry={moduleEntry(t, "005", () => void navigate("/"))}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      insight={<InsightCard accent="payouts" metrics={insight.metrics} recommendation={insight.recommendation} />}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
    >
      <PayoutOverview analytics={analytics} entries={entries} noData={noData} />
      <PayoutSuggestion busy={writes.write.busy} onConfirm={confirmSuggestion} />
      <ManualPayoutForm writes={writes} />
      <PayoutAttempts writes={writes} />
      <ModuleSection title={t("list.title")} hint={t("list.hint")} span="full">
        <ErrorAlert error={loaded.error === null ? null : { text: loaded.error, signIn: false }} onRetry={() => void loaded.reload()} />
        <PayoutList
          payouts={payouts}
          loading={loaded.loading}
          failed={loaded.error !== null}
          local={!cloud}
          onUpdate={update}
          onInvoice={(payout) => void navigate("/invoices", { state: { payoutId: payout.id } })}
          onDelete={(payout) => void remove(payout)}
        />
        <ListPager list={list} />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
