import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorMessage, isUnconfirmedWrite } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { EmptyState } from "../../components/EmptyState";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { formatCents } from "../../texts/money";
import { todayIso } from "../../texts/todayIso";
import { commerceApi } from "./commerceApi";
import type { NewSubscription, RevenueGoal, ShopConnection, ShopCustomer, Subscription } from "./commerceTypes";
import { ConnectionCard } from "./ConnectionCard";
import { CustomerGeography } from "./CustomerGeography";
import { goalInsight } from "./goalInsight";
import { countryMarkers, purchaseFlows, revenueGoal, totalOrders } from "./shopFigures";
import { SubscriptionPanel } from "./SubscriptionPanel";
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
  const [connection, setConnection] = useState<ShopConnection | null>(null);
  const [mrr, setMrr] = useState<number | null>(null);
  const [subscriptions, setSubscriptions] = useState<Subscription[]>([]);
  const [customers, setCustomers] = useState<ShopCustomer[] | null>(null);
  const [customersLoading, setCustomersLoading] = useState(false);
  const [customersError, setCustomersError] = useState<string | null>(null);
  const [seller, setSeller] = useState<string | null>(null);
  const [goals, setGoals] = useState<RevenueGoal[]>([]);
  const [writeError, setWriteError] = useState<string | null>(null);
  const guard = useRequestGuard();

  const loadOverview = useCallback(async () => {
    if (session.loading) return;
    setConnection(await commerceApi.connection(cloud));
    try {
      setMrr(await commerceApi.mrr(cloud));
    } catch {
      // No figure is better than a wrong one; the subscriptions say why.
    }
  }, [session.loading, cloud]);
  useEffect(() => void loadOverview(), [loadOverview]);

  const loadSubscriptions = useCallback(async () => {
    if (session.loading) return true;
    const current = guard();
    const [list, sum] = await Promise.all([commerceApi.list(cloud), commerceApi.mrr(cloud).catch(() => null)]);
    if (current()) {
      setSubscriptions(list);
      setMrr(sum);
    }
    return true;
  }, [session.loading, cloud, guard]);
  useDomainReload("commerce", loadSubscriptions);

  const loadSeller = useCallback(async () => {
    try {
      setSeller(await commerceApi.sellerCountry());
      return true;
    } catch {
      setSeller(null);
      return false;
    }
  }, []);
  useDomainReload("settings", loadSeller);

  useEffect(() => {
    commerceApi.goals().then(setGoals, () => setGoals([]));
  }, []);

  const loadCustomers = useCallback(async () => {
    setCustomersLoading(true);
    setCustomersError(null);
    try {
      setCustomers(await commerceApi.customers());
    } catch (failure) {
      setCustomersError(errorMessage(failure));
    } finally {
      setCustomersLoading(false);
    }
  }, []);
  const autoLoad = connection !== null && customers === null && !customersLoading && customersError === null;
  useEffect(() => {
    if (autoLoad) void loadCustomers();
  }, [autoLoad, loadCustomers]);

  const afterWrite = async () => {
    bumpDomains("commerce");
    await loadOverview();
  };

  const write = async (action: () => Promise<unknown>) => {
    setWriteError(null);
    try {
      await action();
      await afterWrite();
    } catch (failure) {
      // A lost answer may still have created the row: the list is read again before anything else.
      await loadSubscriptions();
      setWriteError(isUnconfirmedWrite(failure) ? t("subscriptions.unconfirmed") : errorMessage(failure));
      throw failure;
    }
  };

  const create = (input: NewSubscription) => write(() => commerceApi.create(cloud, input));
  const toggle = (subscription: Subscription) =>
    write(() => commerceApi.setStatus(cloud, subscription.id, subscription.status === "active" ? "paused" : "active")).catch(() => undefined);
  const remove = (subscription: Subscription) => write(() => commerceApi.remove(cloud, subscription.id)).catch(() => undefined);

  const shown = customers ?? [];
  const { markers, unplaced } = countryMarkers(shown);
  const flows = seller ? purchaseFlows(shown, seller) : [];
  const loaded = customers !== null;
  const placed = shown.length - unplaced;
  const status = !connection
    ? t("overview.notConnected")
    : !loaded
      ? t("overview.notLoaded")
      : markers.length === 0
        ? t("overview.noMarker")
        : unplaced > 0
          ? t("overview.somePlaced", { placed, total: shown.length })
          : t("overview.allPlaced", { total: shown.length });
  const top = markers[0];
  const readouts = [
    {
      label: t("overview.revenue"),
      value: mrr === null ? "—" : formatCents(mrr),
      hint: connection ? t("overview.revenueHint") : t("overview.revenueNoShop"),
    },
    {
      label: t("overview.orders"),
      value: loaded ? totalOrders(shown) : "—",
      hint: loaded ? t("overview.ordersHint", { count: shown.length }) : t("overview.notLoaded"),
    },
    {
      label: t("overview.customers"),
      value: loaded ? shown.length : "—",
      hint: loaded && markers.length > 0 ? t("overview.customersHint", { count: markers.length }) : t("overview.customersStock"),
    },
    {
      label: t("overview.topMarket"),
      value: top ? top.countryCode : "—",
      hint: top ? t("overview.topMarketHint", { count: top.customers }) : t("overview.topMarketNone"),
    },
  ];
  const insight = goalInsight(revenueGoal(goals, todayIso()), mrr, connection !== null, t);

  return (
    <ModuleWorkspace
      page={pageDefinitions.commerce}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={connection ? undefined : <Badge tone="warning">{t("notConnectedBadge")}</Badge>}
      insight={<InsightCard accent="commerce" {...insight} />}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
    >
      <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
        <HeroInstrument
          accent="commerce"
          eyebrow={t("overview.eyebrow")}
          meta={status}
          object={<CustomerGeography markers={markers} flows={flows} seller={seller} hasCustomers={shown.length > 0} />}
          readouts={readouts}
        />
        {connection && (customersError || !loaded) && (
          <div className="mv-commerce-load">
            <p className={customersError ? "mv-tone--error" : undefined}>{customersError ?? t("overview.customersMissing")}</p>
            <Button disabled={customersLoading} onClick={() => void loadCustomers()}>
              {customersLoading ? t("overview.loadingCustomers") : t("overview.loadCustomers")}
            </Button>
          </div>
        )}
      </ModuleSection>
      <ModuleSection title={t("connection.title")} hint={t("connection.hint")}>
        <ConnectionCard connection={connection} onSettings={() => void navigate("/settings")} />
      </ModuleSection>
      {connection && (
        <ModuleSection title={t("customers.title")} hint={t("customers.hint")} span="full">
          <span className="mv-commerce-geo__title">{t("customers.panel")}</span>
          <p className="mv-module-section__hint">{t("customers.panelHint")}</p>
          {loaded && shown.length === 0 ? (
            <EmptyState title={t("customers.empty")} body={t("customers.emptyBody")} />
          ) : (
            <ul className="mv-commerce-rows">
              {shown.map((customer) => (
                <li key={customer.id} className="mv-commerce-row">
                  <div className="mv-commerce-row__main">
                    <span className="mv-commerce-row__title">
                      {[customer.firstName, customer.lastName].filter(Boolean).join(" ") || t("customers.unnamed")}
                    </span>
                    <span className="mv-commerce-row__meta">
                      {customer.email ?? t("customers.noEmail")}
                      {customer.countryCode && ` · ${customer.countryCode}`}
                    </span>
                  </div>
                  <span className="mv-commerce-row__meta">{t("customers.figures", { orders: customer.ordersCount, spent: customer.totalSpent })}</span>
                </li>
              ))}
            </ul>
          )}
        </ModuleSection>
      )}
      <ModuleSection title={t("subscriptions.title")} hint={t("subscriptions.hint")}>
        {writeError && (
          <p className="mv-alert mv-alert--error" role="alert">
            {writeError}
          </p>
        )}
        <SubscriptionPanel subscriptions={subscriptions} mrr={mrr} cloud={cloud} onCreate={create} onToggle={toggle} onDelete={remove} />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
