import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { formatGermanTime } from "../../texts/formatTime";
import { formatCents } from "../../texts/money";
import { formatLocale } from "../../texts/language";
import type { Category, Transaction } from "./bankingTypes";
import { monthLabel, monthOf } from "./month";
import { categoryHue, categoryLabel, groupTransactions, signedCents, type MonthGroup } from "./transactionGroups";

interface Props {
  transactions: Transaction[];
  categories: Category[];
  onChoose: (transaction: Transaction, categoryId: string) => void;
}

// What a month's header shows: its bookings and sums.
export type MonthFacts = Pick<MonthGroup, "count" | "incomeCents" | "expensesCents" | "netCents">;

const signed = (cents: number, currency: string, locale: string) =>
  `${cents > 0 ? "+" : cents < 0 ? "−" : ""}${formatCents(Math.abs(cents), currency, locale)}`;

function Row({ transaction, categories, onChoose }: { transaction: Transaction } & Omit<Props, "transactions">) {
  const { t, i18n } = useTranslation("banking");
  const locale = formatLocale(i18n.language);
  const cents = signedCents(transaction);
  const current = categories.find((category) => String(category.id) === String(transaction.categoryId));
  const confidence = transaction.categoryConfidencePct;
  return (
    <li className="mv-banking-row">
      <div className="mv-banking-row__text">
        <span className="mv-banking-row__description">{transaction.description}</span>
        <span className="mv-banking-row__date">{formatGermanTime(transaction.occurredOn, false, transaction.occurredOn)}</span>
      </div>
      <span className={cents >= 0 ? "mv-banking-row__amount mv-tone--success" : "mv-banking-row__amount"}>
        {cents >= 0 ? "+" : "-"}
        {formatCents(Math.abs(cents), transaction.currency || "EUR", locale)}
      </span>
      <select
        className="mv-banking-row__category"
        aria-label={t("transactions.category", { description: transaction.description })}
        value=""
        onChange={(event) => event.target.value && onChoose(transaction, event.target.value)}
      >
        <option value="" disabled>
          {current ? categoryLabel(current.name, t) : t("transactions.uncategorised")}
        </option>
        {categories
          .filter((category) => category !== current)
          .map((category) => (
            <option key={String(category.id)} value={String(category.id)}>
              {categoryLabel(category.name, t)}
            </option>
          ))}
      </select>
      {confidence !== null && confidence < 100 && <Badge tone="neutral">{t("transactions.confidence", { value: confidence })}</Badge>}
    </li>
  );
}

// The bookings by month and category, each with its category choice. `whole` are the facts of
// the whole month when the bookings are one page of it.
export function TransactionList({ transactions, categories, whole, onChoose }: Props & { whole: MonthFacts | null }) {
  const { t, i18n } = useTranslation("banking");
  const locale = formatLocale(i18n.language);
  const months = groupTransactions(transactions, categories);
  const [open, setOpen] = useState<Record<string, boolean>>({});
  const isOpen = (key: string, byDefault: boolean) => open[key] ?? byDefault;
  const toggle = (key: string, byDefault: boolean) => setOpen((known) => ({ ...known, [key]: !isOpen(key, byDefault) }));

  return (
    <div className="mv-banking-months">
      {months.map((month, index) => {
        const monthKey = `month:${month.key}`;
        const monthOpen = isOpen(monthKey, index === 0);
        const parsed = monthOf(month.key);
        const facts = whole ?? month;
        return (
          <section key={month.key} className="mv-banking-monthgroup">
            <button type="button" className="mv-banking-group__head" aria-expanded={monthOpen} onClick={() => toggle(monthKey, index === 0)}>
              <strong>{parsed ? monthLabel(parsed, locale) : month.key}</strong>
              <span className="mv-banking-group__facts">
                {t("transactions.count", { count: facts.count })} · +{formatCents(facts.incomeCents, month.currency, locale)} · −
                {formatCents(facts.expensesCents, month.currency, locale)} · {signed(facts.netCents, month.currency, locale)}
              </span>
            </button>
            {monthOpen &&
              month.categories.map((group) => {
                const groupKey = `${month.key}:${group.key}`;
                const groupOpen = isOpen(groupKey, false);
                const name = group.name === null ? t("transactions.uncategorised") : categoryLabel(group.name, t);
                return (
                  <div key={group.key} className="mv-banking-category">
                    <button type="button" className="mv-banking-group__head mv-banking-category__head" aria-expanded={groupOpen} onClick={() => toggle(groupKey, false)}>
                      <span className="mv-banking-category__name">
                        <span className="mv-banking-category__dot" style={{ background: `hsl(${categoryHue(name)} 85% 62%)` }} aria-hidden="true" />
                        {name}
                      </span>
                      <span className="mv-banking-group__facts">
                        {t("transactions.count", { count: group.count })} · {signed(group.totalCents, month.currency, locale)}
                      </span>
                    </button>
                    {groupOpen && (
                      <ul className="mv-banking-rows">
                        {group.transactions.map((transaction) => (
                          <Row key={String(transaction.id)} transaction={transaction} categories={categories} onChoose={onChoose} />
                        ))}
                      </ul>
                    )}
                  </div>
                );
              })}
          </section>
        );
      })}
    </div>
  );
}
