import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { NumberField } from "../../components/NumberField";
import { ModuleSection } from "../../components/ModuleSection";
import { Toggle } from "../../components/Toggle";
import { invoicesApi } from "./invoicesApi";
import type { InvoiceSettings } from "./invoiceTypes";

type FieldName = keyof InvoiceSettings & string;

const groups: { title: string; fields: FieldName[] }[] = [
  { title: "company", fields: ["issuerName", "numberPrefix"] },
  { title: "address", fields: ["issuerAddress", "issuerPostalCode", "issuerCity", "issuerCountryCode"] },
  { title: "tax", fields: ["issuerTaxNumber", "issuerVatId", "defaultTaxRateBp", "smallBusiness"] },
  { title: "einvoice", fields: ["issuerElectronicAddress"] },
  { title: "contact", fields: ["issuerContactName", "issuerContactPhone", "issuerContactEmail"] },
  { title: "payment", fields: ["bankIban", "bankBic", "paymentTermsDays", "footerNote"] },
];

interface Props {
  settings: InvoiceSettings;
  onSaved: (settings: InvoiceSettings) => void;
}

// Issuer, tax and numbering, saved as a whole.
export function SettingsCard({ settings, onSaved }: Props) {
  const { t } = useTranslation("invoices");
  const [form, setForm] = useState(settings);
  // The rate is typed in percent and kept in basis points.
  const [rate, setRate] = useState<number | null>(settings.defaultTaxRateBp);
  const [status, setStatus] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<InvoiceSettings>) => setForm((current) => ({ ...current, ...patch }));

  const save = async () => {
    // A field whose text is not read (NaN), or an empty rate, is not saved as what it held.
    if (rate === null || Number.isNaN(rate) || Number.isNaN(form.paymentTermsDays)) {
      setStatus(t("settings.unreadable"));
      return;
    }
    const saved = { ...form, defaultTaxRateBp: rate };
    setSaving(true);
    try {
      await invoicesApi.saveSettings(saved);
      setStatus(t("settings.saved"));
      onSaved(saved);
    } catch (failure) {
      setStatus(t("settings.saveFailed", { message: errorMessage(failure) }));
    } finally {
      setSaving(false);
    }
  };

  const field = (name: FieldName) => {
    if (name === "smallBusiness") {
      return (
        <Toggle
          key={name}
          checked={form.smallBusiness}
          onChange={(smallBusiness) => set({ smallBusiness })}
          label={t("settings.smallBusiness")}
          description={t("settings.smallBusinessHint")}
        />
      );
    }
    // Each field keeps its name above it: a placeholder as the only label is gone once filled.
    const labelled = (input: ReactNode) => (
      <label key={name} className="mv-invoice-field">
        <span>{t(`settings.${name}`)}</span>
        {input}
      </label>
    );
    if (name === "defaultTaxRateBp") {
      return <NumberField key={name} kind="percent" label={t("settings.defaultTaxRate")} fieldClassName="mv-invoice-field" value={rate} onValueChange={setRate} />;
    }
    if (name === "paymentTermsDays") {
      return (
        <NumberField
          key={name}
          kind="whole"
          label={t("settings.paymentTermsDays")}
          fieldClassName="mv-invoice-field"
          emptyAs={0}
          value={form.paymentTermsDays}
          onValueChange={(days) => set({ paymentTermsDays: days ?? 0 })}
        />
      );
    }
    const upper = name === "issuerCountryCode";
    return labelled(
      <Input value={String(form[name] ?? "")} onChange={(event) => set({ [name]: upper ? event.target.value.toUpperCase() : event.target.value })} />,
    );
  };

  return (
    <ModuleSection title={t("settings.title")} hint={t("settings.hint")} span="full">
      <div className="mv-invoice-settings">
        {groups.map((group) => (
          <fieldset key={group.title} className="mv-invoice-settings__group">
            <legend>{t(`settings.groups.${group.title}`)}</legend>
            {group.fields.map(field)}
          </fieldset>
        ))}
        {form.issuerTaxNumber.trim() === "" && form.issuerVatId.trim() === "" && (
          <p className="mv-alert mv-alert--warning">{t("settings.taxIdentityMissing")}</p>
        )}
        <div className="mv-invoice-settings__actions">
          <Button variant="primary" disabled={saving} onClick={() => void save()}>
            {t("settings.save")}
          </Button>
          {status && <span role="status">{status}</span>}
        </div>
      </div>
    </ModuleSection>
  );
}
