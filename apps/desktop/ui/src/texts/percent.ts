import { activeLanguage, formatLocale } from "./language";

// A share in percent as the interface language writes it ("17,7 %", "17.7%"), one decimal
// unless asked otherwise.
export function percentText(percent: number, digits = 1, language: string = activeLanguage()): string {
  return new Intl.NumberFormat(formatLocale(language), {
    style: "percent",
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  }).format(percent / 100);
}

// A change with its arrow: "↑ 12,5 %", "↓ 17,7 %".
export const changeText = (percent: number, language?: string) =>
  `${percent >= 0 ? "↑" : "↓"} ${percentText(Math.abs(percent), 1, language)}`;

// A plain number with a fixed count of decimals in the interface language ("1,00").
export function decimalText(value: number, digits: number, language: string = activeLanguage()): string {
  return new Intl.NumberFormat(formatLocale(language), { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(value);
}
