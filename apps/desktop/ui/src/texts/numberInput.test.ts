import { describe, expect, it } from "vitest";
import { numberFieldText, readNumberField, type FieldReading, type NumberKind } from "./numberInput";

describe("a typed number", () => {
  it.each<[string, NumberKind, FieldReading]>([
    // German forms and the plain one
    ["68", "money", { value: 6800 }],
    ["68,00", "money", { value: 6800 }],
    ["68,", "money", { value: 6800 }],
    [",5", "money", { value: 50 }],
    ["1.234,56 €", "money", { value: 123456 }],
    ["€ 1 234,5", "money", { value: 123450 }],
    ["  7 €  ", "money", { value: 700 }],
    ["0,01 €", "money", { value: 1 }],
    ["1\u00a0234,5", "money", { value: 123450 }],
    ["1234.56", "money", { value: 123456 }],
    ["12.5", "money", { value: 1250 }],
    ["0.123", "whole", { problem: "whole" }],
    // "1.234" is the German thousand, and so are longer groups
    ["1.234", "money", { value: 123400 }],
    ["12.345.678", "whole", { value: 12345678 }],
    ["68,000", "money", { value: 6800 }],
    // what was typed over a pre-filled price is refused, never rounded
    ["0,0068", "money", { problem: "decimals" }],
    ["0,005", "money", { problem: "decimals" }],
    ["0,0068,00", "money", { problem: "unreadable" }],
    ["1,5,0", "money", { problem: "unreadable" }],
    ["1.5.0", "money", { problem: "unreadable" }],
    ["1.23,4", "money", { problem: "unreadable" }],
    ["1.23", "money", { value: 123 }],
    ["zehn", "money", { problem: "unreadable" }],
    ["5-", "money", { problem: "unreadable" }],
    ["Infinity", "money", { problem: "unreadable" }],
    ["", "money", { value: null }],
    ["  € ", "money", { value: null }],
    ["   ", "money", { value: null }],
    ["-3,20", "money", { problem: "negative" }],
    ["-0", "money", { value: 0 }],
    ["99999999999999", "money", { problem: "tooLarge" }],
    // percent in basis points
    ["19", "percent", { value: 1900 }],
    ["12,5 %", "percent", { value: 1250 }],
    ["7%", "percent", { value: 700 }],
    ["12,345", "percent", { problem: "decimals" }],
    // whole numbers
    ["3", "whole", { value: 3 }],
    ["2,5", "whole", { problem: "whole" }],
    ["3,0", "whole", { value: 3 }],
  ])("%j as %s gives %j", (text, kind, reading) => expect(readNumberField(text, kind, "de")).toEqual(reading));

  it("takes a sign where the field allows it", () => {
    expect(readNumberField("-3,20", "money", "de", true)).toEqual({ value: -320 });
    expect(readNumberField("\u22125", "money", "de", true)).toEqual({ value: -500 });
  });

  it("reads the English forms with the separators the other way round", () => {
    expect(readNumberField("1,234.56", "money", "en")).toEqual({ value: 123456 });
    expect(readNumberField("12,5", "money", "en")).toEqual({ value: 1250 });
    expect(readNumberField("12.50 €", "money", "en")).toEqual({ value: 1250 });
    expect(readNumberField("1.234,56", "money", "en")).toEqual({ problem: "unreadable" });
    expect(readNumberField("1.5.0", "money", "en")).toEqual({ problem: "unreadable" });
    expect(readNumberField("0.005", "money", "en")).toEqual({ problem: "decimals" });
  });

  it("is shown in a form that reads back as the same value", () => {
    for (const language of ["de", "en"] as const) {
      for (const [value, kind] of [[123450, "money"], [5, "money"], [1250, "percent"], [1900, "percent"], [42, "whole"]] as const) {
        expect(readNumberField(numberFieldText(value, kind, language), kind, language)).toEqual({ value });
      }
    }
    expect(numberFieldText(123450, "money", "de")).toBe("1234,50");
    expect(numberFieldText(1250, "percent", "de")).toBe("12,5");
    expect(numberFieldText(Number.NaN, "money", "de")).toBe("");
  });
});
