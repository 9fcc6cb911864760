import i18n from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { registerSettingsTexts } from "../texts/registerSettingsTexts";
import { adminErrorText, pageRange, providerLabel, relativeTime, shortId } from "./adminFormat";

const t = i18n.getFixedT("de", "settingsSecurity");
beforeAll(registerSettingsTexts);

describe("the console's formats", () => {
  it.each([
    ["1234567890123", "1234567890123"],
    ["00000000-0000-4000-8000-000000000051", "00000000…0051"],
  ])("shortens the id %s", (id, short) => {
    expect(shortId(id)).toBe(short);
  });

  it.each([
    ["tradingview", "TradingView"],
    ["google_calendar:work", "google calendar work"],
  ])("names the provider %s", (id, label) => {
    expect(providerLabel(id)).toBe(label);
  });

  const now = Date.parse("2026-05-10T12:00:00Z");
  it.each([
    ["2026-05-10T11:59:30Z", "gerade eben"],
    ["2026-05-10T11:30:00Z", "vor 30 min"],
    ["2026-05-10 02:00:00", "vor 10 h"],
    ["2026-05-01T12:00:00Z", "vor 9 Tg."],
    ["2026-03-01T12:00:00Z", "01.03.2026"],
    [null, "—"],
    ["kaputt", "—"],
  ])("tells %s relative to now as %s", (time, text) => {
    expect(relativeTime(time, t, now)).toBe(text);
  });

  it("maps the first code in a back-end error and keeps unknown messages", () => {
    expect(adminErrorText({ message: "Die Cloud lehnte ab: last_admin_protected" }, t)).toBe(
      "Abgelehnt: Das ist der letzte erreichbare Admin. Mindestens ein Admin muss aktiv bleiben.",
    );
    expect(adminErrorText({ message: "rate_limited after forbidden" }, t)).toBe("Kein Admin-Zugriff.");
    expect(adminErrorText("Netzwerkfehler", t)).toBe("Netzwerkfehler");
  });

  it("pages 60 members to 51–60 on the third page", () => {
    expect(pageRange(50, 10, 60)).toEqual({ from: 51, to: 60, total: 60 });
    expect(pageRange(0, 0, 0)).toEqual({ from: 0, to: 0, total: 0 });
  });
});
