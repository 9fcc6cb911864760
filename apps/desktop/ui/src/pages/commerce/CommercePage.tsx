import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { moduleEntry } from "../../components/workspace/moduleEntry";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { todayIso } from "../../texts/todayIso";
import { commerceApi } from "./commerceApi";
import { CommerceOverview } from "./CommerceOverview";
import { ConnectionCard } from "./ConnectionCard";
import { CustomerList } from "./CustomerList";
import { goalInsight } from "./goalInsight";
import { revenueGoal } from "./shopFigures";
import { SubscriptionPanel } from "./SubscriptionPanel";
import { useShopCustomers } from "./useShopCustomers";
import { useSubscriptions } from "./useSubscriptions";
import "./commerce.css";
import { registerCommerceTexts } from "./texts/registerCommerceTexts";

registerCommerceTexts();

// The owner's shop: its connection, where its customers are, and the subscriptions kept by hand
// with their monthly recurring revenue against the revenue goal.
export function CommercePage() {
  const { t } = useTranslation("commerce");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const readConnection = useCallback(() => commerceApi.connection(cloud), [cloud]);
  const connection = useDomainQuery("commerce", session.loading ? null : readConnection).data;
  const subscriptions = useSubscriptions(cloud, !session.loading);
  const seller = useDomainQuery("settings", commerceApi.sellerCountry);
  const customers = useShopCustomers(connection !== null);
  const goals = useDomainQuery("goals", commerceApi.goals).data ?? [];
  const { mrr } = subscriptions;
  const insight = goalInsight(revenueGoal(goals, todayIso()), mrr, connection !== null, t);

  return (
    <ModuleWorkspace
      page={pageDefinitions.commerce}
      entry={moduleEntry(t, "001", () => void navigate("/"))}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={connection ? undefined : <Badge tone="warning">{t("notConnectedBadge")}</Badge>}
      insight={<InsightCard accent="commerce" {...insight} />}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
    >
      <CommerceOverview connection={connection} customers={customers} mrr={mrr} seller={seller.error ? null : seller.data} />
      <ModuleSection title={t("connection.title")} hint={t("connection.hint")}>
        <ConnectionCard connection={connection} onSettings={() => void navigate("/settings")} />
      </ModuleSection>
      {connection && <CustomerList customers={customers.customers} />}
      <ModuleSection title={t("subscriptions.title")} hint={t("subscriptions.hint")}>
        {subscriptions.writeError && (
          <p className="mv-alert mv-alert--error" role="alert">
            {subscriptions.writeError}
          </p>
        )}
        <SubscriptionPanel
          subscriptions={subscriptions.subscriptions}
          mrr={mrr}
          cloud={cloud}
          onCreate={subscriptions.create}
          onToggle={subscriptions.toggle}
          onDelete={subscriptions.remove}
        />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
