// Euros with a decimal comma and two decimals, without the currency sign: the text of a price
// or amount field.
export const euroText = (cents: number) =>
  (cents / 100).toLocaleString("de-DE", { minimumFractionDigits: 2, maximumFractionDigits: 2, useGrouping: false });
