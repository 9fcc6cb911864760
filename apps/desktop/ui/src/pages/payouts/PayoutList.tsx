import { useState } from "react";
import { useTranslation } from "react-i18next";
import type { TFunction } from "i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { EmptyState } from "../../components/EmptyState";
import { Input } from "../../components/Input";
import { NumberField } from "../../components/NumberField";
import { useRevealedForm } from "../../components/useRevealedForm";
import { amountText } from "./amountText";
import type { Payout } from "./payoutTypes";
import { formatGermanTime } from "../../texts/formatTime";

interface Props {
  payouts: Payout[];
  loading: boolean;
  failed: boolean;
  local: boolean;
  onUpdate: (payout: Payout, occurredOn: string, amountCents: number, description: string) => Promise<void>;
  onInvoice: (payout: Payout) => void;
  onDelete: (payout: Payout) => void;
}

const knownSources = ["manual", "shopify", "import"];

// The day as a German date and where the payout came from in words; a source the program does
// not know shows as stored.
function metaLine(payout: Payout, t: TFunction<"payouts">): string {
  const source = knownSources.includes(payout.source) ? t(`list.sources.${payout.source}`) : payout.source;
  const parts = [formatGermanTime(payout.occurredOn, false, payout.occurredOn), source];
  if (payout.invoiceId !== null) parts.push(t("list.invoiced"));
  return parts.join(" · ");
}

function EditRow({ payout, onSave, onClose }: { payout: Payout; onSave: Props["onUpdate"]; onClose: () => void }) {
  const { t } = useTranslation("payouts");
  const [date, setDate] = useState(payout.occurredOn);
  const [amount, setAmount] = useState<number | null>(payout.amountCents);
  const [description, setDescription] = useState(payout.description);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const form = useRevealedForm<HTMLFormElement>();

  const save = async () => {
    const cents = amount;
    if (cents === null || !(cents > 0)) {
      setError(t("edit.amountMissing"));
      return;
    }
    setBusy(true);
    try {
      await onSave(payout, date, cents, description);
      onClose();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      ref={form}
      className="mv-payout-edit"
      aria-label={t("edit.title")}
      onSubmit={(event) => {
        event.preventDefault();
        void save();
      }}
    >
      <label className="mv-payout-field">
        <span>{t("edit.date")}</span>
        <Input type="date" value={date} onChange={(event) => setDate(event.currentTarget.value)} />
      </label>
      <NumberField kind="money" label={t("edit.amount")} fieldClassName="mv-payout-field" value={amount} onValueChange={setAmount} />
      <label className="mv-payout-field mv-payout-edit__wide">
        <span>{t("edit.description")}</span>
        <Input value={description} onChange={(event) => setDescription(event.currentTarget.value)} />
      </label>
      <div className="mv-payout-actions">
        <Button variant="primary" type="submit" disabled={busy}>
          {t("edit.save")}
        </Button>
        <Button variant="ghost" onClick={onClose}>
          {t("edit.cancel")}
        </Button>
      </div>
      {error && (
        <p className="mv-tone--error" role="alert">
          {error}
        </p>
      )}
    </form>
  );
}

// The payouts as the back end lists them, newest first; editing and billing are local only.
export function PayoutList({ payouts, loading, failed, local, onUpdate, onInvoice, onDelete }: Props) {
  const { t } = useTranslation("payouts");
  const [editing, setEditing] = useState<string | null>(null);
  if (loading && payouts.length === 0) return <p className="mv-payout-list__loading">{t("list.loading")}</p>;
  if (payouts.length === 0) return failed ? null : <EmptyState title={t("list.empty")} body={t("list.emptyBody")} />;
  return (
    <ul className="mv-payout-list">
      {payouts.map((payout) => {
        const id = String(payout.id);
        return (
          <li key={id} className="mv-payout-row" data-payout={id}>
            <div className="mv-payout-row__main">
              <span className="mv-payout-row__title">{payout.description || t("list.noDescription")}</span>
              <span className="mv-payout-row__meta">{metaLine(payout, t)}</span>
            </div>
            <span className="mv-payout-row__amount">{amountText(payout.amountCents, payout.currency)}</span>
            <div className="mv-payout-actions">
              {local && payout.invoiceId === null && <Button onClick={() => onInvoice(payout)}>{t("list.makeInvoice")}</Button>}
              {local && <Button onClick={() => setEditing(editing === id ? null : id)}>{t("list.edit")}</Button>}
              <Button variant="ghost" onClick={() => onDelete(payout)}>
                {t("list.delete")}
              </Button>
            </div>
            {local && editing === id && <EditRow payout={payout} onSave={onUpdate} onClose={() => setEditing(null)} />}
          </li>
        );
      })}
    </ul>
  );
}
