import { useTranslation } from "react-i18next";
import { EmptyState } from "../../components/EmptyState";
import { ModuleSection } from "../../components/ModuleSection";
import type { ShopCustomer } from "./commerceTypes";

// The shop's customers with their e-mail, country and what they bought; null while not read.
export function CustomerList({ customers }: { customers: ShopCustomer[] | null }) {
  const { t } = useTranslation("commerce");
  const shown = customers ?? [];
  return (
    <ModuleSection title={t("customers.title")} hint={t("customers.hint")} span="full">
      <span className="mv-commerce-geo__title">{t("customers.panel")}</span>
      <p className="mv-module-section__hint">{t("customers.panelHint")}</p>
      {customers !== null && shown.length === 0 ? (
        <EmptyState title={t("customers.empty")} body={t("customers.emptyBody")} />
      ) : (
        <ul className="mv-commerce-rows">
          {shown.map((customer) => (
            <li key={customer.id} className="mv-commerce-row">
              <div className="mv-commerce-row__main">
                <span className="mv-commerce-row__title">{[customer.firstName, customer.lastName].filter(Boolean).join(" ") || t("customers.unnamed")}</span>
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
  );
}
