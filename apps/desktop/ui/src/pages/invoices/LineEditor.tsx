import { useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { Select } from "../../components/Select";
import { formatCents, parseEuroInput } from "../../texts/money";
import { lineTotal } from "./draftTotals";
import { euroText } from "../../texts/euroText";
import { taxRates, type DraftLine } from "./invoiceTypes";

interface Props {
  lines: DraftLine[];
  currency: string;
  smallBusiness: boolean;
  defaultRateBp: number;
  disabled: boolean;
  onChange: (lines: DraftLine[]) => void;
}

let nextKey = 0;
export const newLineKey = () => `line-${++nextKey}`;

// Enter leaves the field (and so takes the edit); Escape puts the old text back first.
function leaveOn(event: KeyboardEvent<HTMLInputElement>, original: string) {
  if (event.key === "Enter") event.currentTarget.blur();
  if (event.key === "Escape") {
    event.currentTarget.value = original;
    event.currentTarget.blur();
  }
}

function PriceField({ cents, label, disabled, onCommit }: { cents: number; label: string; disabled: boolean; onCommit: (cents: number) => void }) {
  const shown = euroText(cents);
  const [text, setText] = useState(shown);
  const [editing, setEditing] = useState(false);
  return (
    <Input
      aria-label={label}
      inputMode="decimal"
      disabled={disabled}
      value={editing ? text : shown}
      onFocus={() => {
        setText(shown);
        setEditing(true);
      }}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Escape") setText(shown);
        leaveOn(event, shown);
      }}
      onBlur={(event) => {
        setEditing(false);
        const parsed = parseEuroInput(event.currentTarget.value);
        if (parsed !== null && parsed !== cents) onCommit(parsed);
      }}
    />
  );
}

function QuantityField({ quantity, label, disabled, onCommit }: { quantity: number; label: string; disabled: boolean; onCommit: (quantity: number) => void }) {
  const [text, setText] = useState<string | null>(null);
  return (
    <Input
      aria-label={label}
      inputMode="numeric"
      disabled={disabled}
      value={text ?? String(quantity)}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Escape") setText(String(quantity));
        leaveOn(event, String(quantity));
      }}
      onBlur={(event) => {
        setText(null);
        const value = event.currentTarget.value.trim();
        if (/^\d+$/.test(value) && Number.parseInt(value, 10) !== quantity) onCommit(Number.parseInt(value, 10));
      }}
    />
  );
}

// The draft's lines: description, whole quantity, price in euros, the rate, and the line total.
export function LineEditor({ lines, currency, smallBusiness, defaultRateBp, disabled, onChange }: Props) {
  const { t } = useTranslation("invoices");
  const change = (index: number, patch: Partial<DraftLine>) =>
    onChange(lines.map((line, at) => (at === index ? { ...line, ...patch } : line)));
  const add = () =>
    onChange([...lines, { key: newLineKey(), description: "", quantity: 1, unitPriceCents: 0, taxRateBp: defaultRateBp }]);

  return (
    <div className="mv-invoice-lines">
      {lines.length === 0 ? (
        <p className="mv-invoice-lines__empty">{t("lines.empty")}</p>
      ) : (
        <div className="mv-invoice-lines__scroll">
          <table className="mv-invoice-lines__table">
            <thead>
              <tr>
                <th className="mv-invoice-lines__description">{t("lines.description")}</th>
                <th className="mv-invoice-lines__number">{t("lines.quantity")}</th>
                <th className="mv-invoice-lines__price">{t("lines.unitPrice")}</th>
                <th className={smallBusiness ? undefined : "mv-invoice-lines__rate"}>{smallBusiness ? "" : t("lines.tax")}</th>
                <th>{t("lines.sum")}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {lines.map((line, index) => (
                <tr key={line.key ?? index}>
                  <td className="mv-invoice-lines__description-cell">
                    <Input
                      aria-label={`${t("lines.description")} ${index + 1}`}
                      disabled={disabled}
                      value={line.description}
                      onChange={(event) => change(index, { description: event.target.value })}
                    />
                  </td>
                  <td className="mv-invoice-lines__quantity-cell" data-label={t("lines.quantity")}>
                    <QuantityField
                      quantity={line.quantity}
                      label={`${t("lines.quantity")} ${index + 1}`}
                      disabled={disabled}
                      onCommit={(quantity) => change(index, { quantity })}
                    />
                  </td>
                  <td className="mv-invoice-lines__price-cell" data-label={t("lines.unitPrice")}>
                    <PriceField
                      cents={line.unitPriceCents}
                      label={`${t("lines.unitPrice")} ${index + 1}`}
                      disabled={disabled}
                      onCommit={(unitPriceCents) => change(index, { unitPriceCents })}
                    />
                  </td>
                  <td className="mv-invoice-lines__rate-cell" data-label={smallBusiness ? undefined : t("lines.tax")}>
                    {smallBusiness ? (
                      t("lines.smallBusiness")
                    ) : (
                      <Select
                        aria-label={`${t("lines.tax")} ${index + 1}`}
                        disabled={disabled}
                        value={String(line.taxRateBp ?? defaultRateBp)}
                        onChange={(event) => change(index, { taxRateBp: Number(event.target.value) })}
                      >
                        {taxRates.map((rate) => (
                          <option key={rate} value={rate}>
                            {t(`rates.${rate}`)}
                          </option>
                        ))}
                      </Select>
                    )}
                  </td>
                  <td className="mv-invoice-lines__sum" data-label={t("lines.sum")}>
                    {formatCents(lineTotal(line), currency)}
                  </td>
                  <td className="mv-invoice-lines__remove-cell">
                    <Button
                      variant="ghost"
                      disabled={disabled}
                      aria-label={t("lines.remove", { description: line.description.trim() || t("lines.noDescription") })}
                      onClick={() => onChange(lines.filter((_, at) => at !== index))}
                    >
                      ×
                    </Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      <Button disabled={disabled} onClick={add}>
        {t("lines.add")}
      </Button>
    </div>
  );
}
