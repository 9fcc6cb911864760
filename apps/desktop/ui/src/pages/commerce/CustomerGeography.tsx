import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { WorldGlobe3D } from "../../components/scenes/WorldGlobe3D";
import { useResponsiveSize } from "../../components/useResponsiveSize";
import { formatCents } from "../../texts/money";
import type { CountryMarker, PurchaseFlow } from "./shopFigures";

const shownFlows = 12;

interface Props {
  markers: CountryMarker[];
  flows: PurchaseFlow[];
  seller: string | null;
  hasCustomers: boolean;
}

// Where the customers are and what flows from their countries into the seller's: on the globe
// and as lists.
export function CustomerGeography({ markers, flows, seller, hasCustomers }: Props) {
  const { t } = useTranslation("commerce");
  const globeSize = useResponsiveSize(240, 380, 0.24);
  const globeMarkers = useMemo(() => markers.map((marker) => ({ countryCode: marker.countryCode, weight: marker.customers })), [markers]);
  const globeFlows = useMemo(() => flows.map(({ from, to, intensity }) => ({ from, to, intensity })), [flows]);
  return (
    <div className="mv-commerce-geo">
      <div className="mv-commerce-geo__globe">
        <WorldGlobe3D size={globeSize} markers={globeMarkers} flows={globeFlows} />
      </div>
      {markers.length > 0 && (
        <div>
          <span className="mv-commerce-geo__title">{t("overview.markers")}</span>
          <ul className="mv-commerce-geo__list">
            {markers.map((marker) => (
              <li key={marker.countryCode}>
                <strong>{marker.countryCode}</strong> {t("overview.markerCustomers", { count: marker.customers })}
              </li>
            ))}
          </ul>
        </div>
      )}
      {seller && flows.length > 0 && (
        <div>
          <span className="mv-commerce-geo__title">{t("overview.flows")}</span>
          <span className="mv-module-section__hint"> {t("overview.flowsHint", { seller })}</span>
          <ul className="mv-commerce-geo__list">
            {flows.slice(0, shownFlows).map((flow) => {
              const revenue = formatCents(flow.revenueCents);
              return (
                <li key={flow.from} title={t("overview.flowTooltip", { from: flow.from, to: flow.to, orders: flow.orders, revenue })}>
                  <strong>{flow.from}</strong> → {flow.to} · {t("overview.flowOrders", { count: flow.orders })} ·{" "}
                  {t("overview.markerCustomers", { count: flow.customers })} · {revenue}
                </li>
              );
            })}
          </ul>
          {flows.length > shownFlows && <p className="mv-module-section__hint">{t("overview.moreFlows", { count: flows.length - shownFlows })}</p>}
        </div>
      )}
      {!seller && hasCustomers && <p className="mv-module-section__hint">{t("overview.noSeller")}</p>}
    </div>
  );
}
