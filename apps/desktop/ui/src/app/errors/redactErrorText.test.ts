import { describe, expect, it } from "vitest";
import { redactErrorText } from "./redactErrorText";

describe("redactErrorText", () => {
  it.each([
    ["Bearer eyJhbGciOiJIUzI1NiJ9.abc", "Bearer [redacted:token]"],
    ["key sk-abcdefgh12 used", "key [redacted:token] used"],
    ["shop shpat_1234abcd!", "shop [redacted:token]!"],
    ["slack xoxb-12345678", "slack [redacted:token]"],
    ["sk-short", "sk-short"],
    [`run ${"a1".repeat(20)} end`, "run [redacted:token] end"],
    [`run ${"a".repeat(39)} end`, `run ${"a".repeat(39)} end`],
    ["IBAN DE89 3704 0044 0532 0130 00 fehlt", "IBAN [redacted:iban] fehlt"],
    ["IBAN DE89370400440532013000.", "IBAN [redacted:iban]."],
    ["an max.mustermann+x@example.co.uk gesendet", "an [redacted:email] gesendet"],
    ["Betrag 1.234,56 € offen", "Betrag [redacted:amount] offen"],
    ["total 12,000.50 eur", "total [redacted:amount]"],
    ["Tel 0171 2345 678 bitte", "Tel [redacted:number]bitte"],
    ["im Jahr 2024 passiert", "im Jahr 2024 passiert"],
  ])("%j becomes %j", (text, cleaned) => expect(redactErrorText(text)).toBe(cleaned));
});
