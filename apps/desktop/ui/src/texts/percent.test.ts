import { describe, expect, it } from "vitest";
import { changeText, decimalText, percentText } from "./percent";

const plain = (text: string) => text.replaceAll("\u00a0", " ");

describe("percentages and decimals", () => {
  it.each([
    [0, "de", "0,0 %"],
    [17.66, "de", "17,7 %"],
    [1234.5, "de", "1.234,5 %"],
    [17.66, "en", "17.7%"],
  ])("%d in %s reads %j", (value, language, text) => expect(plain(percentText(value, 1, language))).toBe(text));

  it("gives a change its arrow and a decimal comma", () => {
    expect(plain(changeText(-17.7, "de"))).toBe("↓ 17,7 %");
    expect(plain(changeText(0, "de"))).toBe("↑ 0,0 %");
    expect(decimalText(1, 2, "de")).toBe("1,00");
  });
});
