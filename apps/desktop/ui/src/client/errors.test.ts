import { describe, expect, it } from "vitest";
import { errorCode, errorMessage, isUnconfirmedWrite, isWriteRefused, shownError } from "./errors";

describe("error helpers", () => {
  it.each([
    ["a command error", { message: "Kaputt", code: "write_refused" }, "Kaputt", "write_refused"],
    ["one without code", { message: "Kaputt" }, "Kaputt", null],
    ["one with a non-text code", { message: "Kaputt", code: 7 }, "Kaputt", null],
    ["a plain text", "Command x not found", "Command x not found", null],
    ["an exception", new TypeError("weg"), "weg", null],
    ["a number", 42, "42", null],
    ["null", null, "null", null],
  ])("read %s", (_what, value, message, code) => {
    expect(errorMessage(value)).toBe(message);
    expect(errorCode(value)).toBe(code);
  });

  it("recognise the write-intent codes", () => {
    expect(isWriteRefused({ message: "", code: "write_refused" })).toBe(true);
    expect(isUnconfirmedWrite({ message: "", code: "unconfirmed_write" })).toBe(true);
    expect(isWriteRefused("write_refused")).toBe(false);
  });

  it.each([
    ["CLOUD_REQUIRED: Bitte melde dich an.", { text: "Bitte melde dich an.", signIn: true }],
    ["OTHER_CODE: Kaputt", { text: "Kaputt", signIn: false }],
    // Only a whole upper-case key before the colon is a prefix.
    ["ACHTUNG: Kaputt", { text: "ACHTUNG: Kaputt", signIn: false }],
    ["Fehler CLOUD_REQUIRED: x", { text: "Fehler CLOUD_REQUIRED: x", signIn: false }],
  ])("show %j without its machine prefix", (message, shown) => {
    expect(shownError({ message })).toEqual(shown);
    expect(errorMessage({ message })).toBe(shown.text);
  });
});
