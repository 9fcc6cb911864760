import { activeLanguage, type Language } from "./language";

// How a typed number is read and shown, once for every money, quantity and percent field.
//
// The language's decimal separator (German ",", English ".") is always the decimal point, and
// stands at most once. The other separator (German ".") is the thousands' separator where it
// groups the digits in threes after a first group of one to three digits that does not start
// with 0 ("1.234", "12.345.678", "1.234,56"). Otherwise, standing once in a number without a
// decimal separator, it is a decimal point: the plain form "1234.56", "12.5" or "0.123" that
// many people and programs write. So in German "1.234" reads as one thousand two hundred and
// thirty-four, never as one point two three four, and "1.5" as one and a half. Blanks (also
// no-break ones) are dropped, the field's unit ("€", "%") may stand anywhere, a sign only in
// front. Anything else is not read: letters, two decimal separators, groups of other lengths
// beside a decimal separator ("1.23,4"), two plain points ("1.5.0").

export type NumberKind = "money" | "whole" | "percent";

// Why a text gives no value.
export type NumberProblem = "unreadable" | "decimals" | "whole" | "negative" | "tooLarge";

export type FieldReading = { value: number | null } | { problem: NumberProblem };

const separators: Record<Language, { decimal: string; group: string }> = {
  de: { decimal: ",", group: "." },
  en: { decimal: ".", group: "," },
};

// Money in cents, percent in hundredths of a percent (basis points), whole numbers as they are.
const kinds: Record<NumberKind, { unit: string | null; digits: number }> = {
  money: { unit: "€", digits: 2 },
  percent: { unit: "%", digits: 2 },
  whole: { unit: null, digits: 0 },
};

interface Digits {
  negative: boolean;
  whole: string;
  fraction: string;
}

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// The digits before the decimal point: plain, or grouped in threes by `group`.
function wholeDigits(text: string, group: string): string | null {
  if (/^\d*$/.test(text)) return text;
  const grouped = new RegExp(`^[1-9]\\d{0,2}(?:${escaped(group)}\\d{3})+$`);
  return grouped.test(text) ? text.replaceAll(group, "") : null;
}

function readDigits(text: string, unit: string | null, language: Language): Digits | "empty" | null {
  let bare = text.replace(/\s/g, "");
  if (unit) bare = bare.replaceAll(unit, "");
  if (bare === "") return "empty";
  const signed = /^([+\-\u2212]?)([\d.,]*)$/.exec(bare);
  if (!signed || !/\d/.test(signed[2])) return null;
  const negative = signed[1] === "-" || signed[1] === "\u2212";
  const { decimal, group } = separators[language];
  const body = signed[2];
  const parts = body.split(decimal);
  if (parts.length > 2) return null;
  if (parts.length === 2) {
    const whole = wholeDigits(parts[0], group);
    return whole !== null && /^\d*$/.test(parts[1]) ? { negative, whole, fraction: parts[1] } : null;
  }
  const whole = wholeDigits(body, group);
  if (whole !== null) return { negative, whole, fraction: "" };
  // One lone group separator that groups nothing: the plain decimal point.
  const plain = body.split(group);
  return plain.length === 2 && /^\d*$/.test(plain[0]) && /^\d*$/.test(plain[1]) ? { negative, whole: plain[0], fraction: plain[1] } : null;
}

// The text of a field of that kind as its value, or why it has none. An empty text is no value
// (null); what the field's unit cannot hold (a third decimal of a euro amount, a decimal of a
// whole number) is refused, never rounded.
export function readNumberField(text: string, kind: NumberKind, language: Language = activeLanguage(), allowNegative = false): FieldReading {
  const { unit, digits } = kinds[kind];
  const read = readDigits(text, unit, language);
  if (read === "empty") return { value: null };
  if (read === null) return { problem: "unreadable" };
  const fraction = read.fraction.replace(/0+$/, "");
  if (fraction.length > digits) return { problem: digits === 0 ? "whole" : "decimals" };
  const whole = read.whole.replace(/^0+/, "");
  if (whole.length + digits > 15) return { problem: "tooLarge" };
  const value = Number(whole || "0") * 10 ** digits + Number(fraction.padEnd(digits, "0") || "0");
  if (read.negative && value !== 0 && !allowNegative) return { problem: "negative" };
  return { value: read.negative && value !== 0 ? -value : value };
}

// A value as its field shows it, in the language's form and without thousands' separators so
// that it reads back as it stands: cents with two decimals ("1234,50"), basis points as the
// percent with the decimals it needs ("19", "12,5"), whole numbers as they are.
export function numberFieldText(value: number | null, kind: NumberKind, language: Language = activeLanguage()): string {
  if (value === null || !Number.isFinite(value)) return "";
  const { digits } = kinds[kind];
  const scaled = value / 10 ** digits;
  const text = kind === "money" ? scaled.toFixed(2) : String(Number(scaled.toFixed(digits)));
  return language === "de" ? text.replace(".", ",") : text;
}
