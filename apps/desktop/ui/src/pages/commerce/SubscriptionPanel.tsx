import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { NumberField } from "../../components/NumberField";
import { Select } from "../../components/Select";
import { formatCents } from "../../texts/money";
import { todayIso } from "../../texts/todayIso";
import type { NewSubscription, Subscription } from "./commerceTypes";

const intervals = ["monthly", "yearly", "weekly", "one_time"] as const;

interface Props {
  subscriptions: Subscription[];
  mrr: number | null;
  cloud: boolean;
  onCreate: (input: NewSubscription) => Promise<void>;
  onToggle: (subscription: Subscription) => Promise<void>;
  onDelete: (subscription: Subscription) => Promise<void>;
}

// The subscriptions the owner keeps by hand, with their monthly sum and a form for a new one.
export function SubscriptionPanel({ subscriptions, mrr, cloud, onCreate, onToggle, onDelete }: Props) {
  const { t } = useTranslation("commerce");
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [plan, setPlan] = useState("");
  const [amount, setAmount] = useState<number | null>(null);
  // Set when "Hinzufügen" found no amount, until the amount changes.
  const [amountRefused, setAmountRefused] = useState(false);
  const [period, setPeriod] = useState<string>("monthly");
  const [startedAt, setStartedAt] = useState(todayIso);

  const intervalText = (value: string) => (intervals as readonly string[]).includes(value) ? t(`intervals.${value}`) : value;

  const close = () => {
    setName("");
    setEmail("");
    setPlan("");
    setAmount(null);
    setAmountRefused(false);
    setPeriod("monthly");
    setStartedAt(todayIso());
    setOpen(false);
  };

  const add = async () => {
    const cents = amount;
    // NaN: the field could not read what stands in it, and says so beside it.
    if (cents === null) setAmountRefused(true);
    if (name.trim() === "" || plan.trim() === "" || cents === null || Number.isNaN(cents)) return;
    const trimmedEmail = email.trim();
    try {
      await onCreate({
        customerName: name.trim(),
        customerEmail: trimmedEmail === "" ? null : trimmedEmail,
        planName: plan.trim(),
        amountCents: cents,
        currency: "EUR",
        interval: period,
        startedAt,
      });
      close();
    } catch {
      // The page says why; the form keeps what was typed.
    }
  };

  return (
    <div className="mv-commerce-subscriptions">
      <p className="mv-module-section__hint">
        {t("subscriptions.description")}
        {cloud && t("subscriptions.cloudNote")}
      </p>
      <div className="mv-commerce-mrr">
        <span>{t("subscriptions.mrr")}</span>
        <strong data-testid="commerce-mrr">{mrr === null ? "—" : formatCents(mrr)}</strong>
      </div>
      {subscriptions.length === 0 && !open && <p className="mv-commerce-empty">{t("subscriptions.empty")}</p>}
      <ul className="mv-commerce-rows">
        {subscriptions.map((subscription) => (
          <li key={subscription.id} className="mv-commerce-row">
            <div className="mv-commerce-row__main">
              <span className="mv-commerce-row__title">{subscription.customerName}</span>
              <span className="mv-commerce-row__meta">
                {[subscription.planName, formatCents(subscription.amountCents, subscription.currency), intervalText(subscription.interval)].join(" · ")}
                {subscription.source === "shopify_billing" && t("subscriptions.billing")}
              </span>
            </div>
            <Badge tone={subscription.status === "active" ? "success" : "neutral"}>{t(`statuses.${subscription.status}`, { defaultValue: subscription.status })}</Badge>
            <Button variant="ghost" onClick={() => void onToggle(subscription)}>
              {subscription.status === "active" ? t("subscriptions.pause") : t("subscriptions.activate")}
            </Button>
            <Button variant="ghost" onClick={() => void onDelete(subscription)}>
              {t("subscriptions.delete")}
            </Button>
          </li>
        ))}
      </ul>
      {open ? (
        <form
          className="mv-commerce-form"
          onSubmit={(event) => {
            event.preventDefault();
            void add();
          }}
        >
          <Input aria-label={t("subscriptions.customerName")} placeholder={t("subscriptions.customerName")} value={name} onChange={(event) => setName(event.currentTarget.value)} />
          <Input aria-label={t("subscriptions.email")} placeholder={t("subscriptions.email")} value={email} onChange={(event) => setEmail(event.currentTarget.value)} />
          <Input aria-label={t("subscriptions.plan")} placeholder={t("subscriptions.plan")} value={plan} onChange={(event) => setPlan(event.currentTarget.value)} />
          <NumberField
            kind="money"
            aria-label={t("subscriptions.amount")}
            placeholder={t("subscriptions.amount")}
            value={amount}
            note={amountRefused ? t("subscriptions.amountMissing") : null}
            onValueChange={(cents) => {
              setAmountRefused(false);
              setAmount(cents);
            }}
          />
          <Select aria-label={t("subscriptions.interval")} value={period} onChange={(event) => setPeriod(event.currentTarget.value)}>
            {intervals.map((value) => (
              <option key={value} value={value}>
                {t(`intervalChoices.${value}`)}
              </option>
            ))}
          </Select>
          <Input aria-label={t("subscriptions.startedAt")} type="date" value={startedAt} onChange={(event) => setStartedAt(event.currentTarget.value)} />
          <div className="mv-commerce-form__actions">
            <Button variant="primary" type="submit">
              {t("subscriptions.submit")}
            </Button>
            <Button variant="ghost" onClick={close}>
              {t("subscriptions.cancel")}
            </Button>
          </div>
        </form>
      ) : (
        <Button onClick={() => setOpen(true)}>{t("subscriptions.add")}</Button>
      )}
    </div>
  );
}
