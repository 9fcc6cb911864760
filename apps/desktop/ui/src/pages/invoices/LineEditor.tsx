import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { NumberField } from "../../components/NumberField";
import { Select } from "../../components/Select";
import { formatCents } from "../../texts/money";
import { lineTotal } from "./draftTotals";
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
                    <NumberField
                      kind="whole"
                      aria-label={`${t("lines.quantity")} ${index + 1}`}
                      disabled={disabled}
                      leaveOnEnter
                      value={line.quantity}
                      emptyAs={0}
                      onValueChange={(quantity) => change(index, { quantity: quantity ?? 0 })}
                    />
                  </td>
                  <td className="mv-invoice-lines__price-cell" data-label={t("lines.unitPrice")}>
                    <NumberField
                      kind="money"
                      allowNegative
                      aria-label={`${t("lines.unitPrice")} ${index + 1}`}
                      disabled={disabled}
                      leaveOnEnter
                      value={line.unitPriceCents}
                      emptyAs={0}
                      onValueChange={(unitPriceCents) => change(index, { unitPriceCents: unitPriceCents ?? 0 })}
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
