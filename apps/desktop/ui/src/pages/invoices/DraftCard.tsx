import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { useRevealedForm } from "../../components/useRevealedForm";
import { formatCents } from "../../texts/money";
import { draftTotals } from "./draftTotals";
import { lacksRequiredAddress } from "./draftValidation";
import type { BuyerFields } from "./invoiceRequest";
import type { Draft } from "./invoiceTypes";
import { LineEditor } from "./LineEditor";

interface Props {
  title: string;
  draft: Draft;
  buyer: BuyerFields;
  smallBusiness: boolean;
  defaultRateBp: number;
  busy: boolean;
  onDraft: (draft: Draft) => void;
  onBuyer: (buyer: BuyerFields) => void;
  onCreate: () => void;
  onCancel: () => void;
}

const buyerFields: (keyof BuyerFields)[] = [
  "serviceDateFrom",
  "serviceDateTo",
  "buyerReference",
  "customerEmail",
  "customerPostalCode",
  "customerCity",
];

function TextField({ label, value, type = "text", disabled, onChange }: { label: string; value: string; type?: string; disabled: boolean; onChange: (value: string) => void }) {
  return (
    <label className="mv-invoice-field">
      <span>{label}</span>
      <Input type={type} value={value} disabled={disabled} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

// The open draft: the customer, the XRechnung fields, the lines and the totals as they will be
// booked.
export function DraftCard({ title, draft, buyer, smallBusiness, defaultRateBp, busy, onDraft, onBuyer, onCreate, onCancel }: Props) {
  const { t } = useTranslation("invoices");
  const totals = draftTotals(draft.items, draft.taxRateBp ?? defaultRateBp, smallBusiness);
  const money = (cents: number) => formatCents(cents, draft.currency);
  const form = useRevealedForm<HTMLDivElement>();
  return (
    <ModuleSection title={title} span="full">
      <div className="mv-invoice-draft" ref={form}>
        <div className="mv-invoice-draft__fields">
          <TextField label={t("draft.customerName")} value={draft.customerName} disabled={busy} onChange={(customerName) => onDraft({ ...draft, customerName })} />
          <TextField label={t("draft.customerAddress")} value={draft.customerAddress} disabled={busy} onChange={(customerAddress) => onDraft({ ...draft, customerAddress })} />
          {buyerFields.map((field) => (
            <TextField
              key={field}
              label={t(`draft.${field}`)}
              type={field.startsWith("serviceDate") ? "date" : "text"}
              value={buyer[field]}
              disabled={busy}
              onChange={(value) => onBuyer({ ...buyer, [field]: value })}
            />
          ))}
        </div>
        {lacksRequiredAddress(draft, totals.totalCents) && (
          <p className="mv-alert mv-alert--warning" role="status">
            {t("validation.fullAddress")}
          </p>
        )}
        <LineEditor
          lines={draft.items}
          currency={draft.currency}
          smallBusiness={smallBusiness}
          defaultRateBp={defaultRateBp}
          disabled={busy}
          onChange={(items) => onDraft({ ...draft, items })}
        />
        <p className="mv-invoice-draft__totals" data-testid="draft-totals">
          {t("draft.subtotal", { amount: money(totals.subtotalCents) })}
          {" · "}
          {smallBusiness ? t("draft.smallBusinessTax") : t("draft.tax", { amount: money(totals.taxCents) })}
          {" · "}
          {t("draft.total")} {money(totals.totalCents)}
        </p>
        <div className="mv-invoice-draft__actions">
          <Button variant="primary" disabled={busy || draft.customerName.trim() === ""} onClick={onCreate}>
            {busy ? t("draft.creating") : t("draft.create")}
          </Button>
          <Button variant="ghost" onClick={onCancel}>
            {t("draft.cancel")}
          </Button>
          {busy && (
            <span className="mv-invoice-draft__booking" role="status">
              {t("draft.booking")}
            </span>
          )}
        </div>
      </div>
    </ModuleSection>
  );
}
