import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { NumberField } from "../../components/NumberField";
import { todayIso } from "../../texts/todayIso";
import { bumpPayoutDomains, type PayoutWrites } from "./usePayoutWrites";

// A payout typed by hand. While an attempt is open the button sends that attempt again instead
// of a new payout.
export function ManualPayoutForm({ writes }: { writes: PayoutWrites }) {
  const { t } = useTranslation("payouts");
  const [date, setDate] = useState(todayIso);
  const [amount, setAmount] = useState<number | null>(null);
  // Set when the button was pressed without an amount above 0, until the amount changes.
  const [refused, setRefused] = useState(false);
  const [reference, setReference] = useState("");
  const [description, setDescription] = useState("");
  const { outstanding, outstandingRequest, write } = writes;

  const addByHand = async () => {
    if (outstanding) {
      if (outstandingRequest) await writes.retry(outstandingRequest);
      return;
    }
    const cents = amount;
    // Not sent: nothing, zero or less, or what the field could not read (NaN, noted beside it).
    if (cents === null || !(cents > 0)) {
      setRefused(true);
      return;
    }
    const trimmed = reference.trim();
    const created = await writes.send({ occurredOn: date, amountCents: cents, currency: "EUR", customerReference: trimmed === "" ? null : trimmed, description });
    if (!created) return;
    setAmount(null);
    setDescription("");
    setReference("");
    bumpPayoutDomains();
  };

  return (
    <ModuleSection title={t("manual.title")} hint={t("manual.hint")}>
      <form
        className="mv-payout-form"
        onSubmit={(event) => {
          event.preventDefault();
          void addByHand();
        }}
      >
        <label className="mv-payout-field">
          <span>{t("manual.date")}</span>
          <Input type="date" value={date} onChange={(event) => setDate(event.currentTarget.value)} />
        </label>
        <NumberField
          kind="money"
          label={t("manual.amount")}
          fieldClassName="mv-payout-field"
          value={amount}
          note={refused ? t("edit.amountMissing") : null}
          onValueChange={(cents) => {
            setRefused(false);
            setAmount(cents);
          }}
        />
        <label className="mv-payout-field">
          <span>{t("manual.reference")}</span>
          <Input value={reference} onChange={(event) => setReference(event.currentTarget.value)} />
        </label>
        <label className="mv-payout-field">
          <span>{t("manual.description")}</span>
          <Input value={description} onChange={(event) => setDescription(event.currentTarget.value)} />
        </label>
        <div className="mv-payout-actions mv-payout-form__wide">
          <Button variant="primary" type="submit" disabled={write.busy || (outstanding !== null && outstandingRequest === null)}>
            {write.busy ? t("manual.submitting") : outstanding || write.unconfirmed ? t("manual.retry") : t("manual.submit")}
          </Button>
        </div>
      </form>
    </ModuleSection>
  );
}
