import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { formatCents } from "../../texts/money";
import type { ShopConnection } from "./commerceTypes";
import { CustomerGeography } from "./CustomerGeography";
import { countryMarkers, purchaseFlows, totalOrders } from "./shopFigures";
import type { ShopCustomers } from "./useShopCustomers";

interface Props {
  connection: ShopConnection | null;
  customers: ShopCustomers;
  mrr: number | null;
  seller: string | null;
}

// Where the shop's customers are, on the globe with their purchases flowing to the seller's
// country, and the shop's figures.
export function CommerceOverview({ connection, customers, mrr, seller }: Props) {
  const { t } = useTranslation("commerce");
  const shown = customers.customers ?? [];
  const loaded = customers.customers !== null;
  const { markers, unplaced } = countryMarkers(shown);
  const flows = seller ? purchaseFlows(shown, seller) : [];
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
  return (
    <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
      <HeroInstrument
        accent="commerce"
        eyebrow={t("overview.eyebrow")}
        meta={status}
        object={<CustomerGeography markers={markers} flows={flows} seller={seller} hasCustomers={shown.length > 0} />}
        readouts={readouts}
      />
      {connection && (customers.error || !loaded) && (
        <div className="mv-commerce-load">
          <p className={customers.error ? "mv-tone--error" : undefined}>{customers.error ?? t("overview.customersMissing")}</p>
          <Button disabled={customers.loading} onClick={() => void customers.load()}>
            {customers.loading ? t("overview.loadingCustomers") : t("overview.loadCustomers")}
          </Button>
        </div>
      )}
    </ModuleSection>
  );
}
