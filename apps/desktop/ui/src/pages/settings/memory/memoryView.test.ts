import i18n from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import type { Memory } from "../api";
import { registerSettingsTexts } from "../texts/registerSettingsTexts";
import { memoryBadge, quotedContent, sourceName, supersededIds } from "./memoryView";

const memory = (id: number | string, supersedesId: number | string | null, validationStatus = "pending"): Memory => ({
  id,
  content: `Fakt ${id}`,
  createdAt: "2026-03-01T10:00:00Z",
  source: "chat",
  validationStatus,
  supersedesId,
});

beforeAll(registerSettingsTexts);

describe("the memory list", () => {
  it("marks both older entries of a memory replaced twice, and only the newest keeps its status", () => {
    const list = [memory(1, null, "confirmed"), memory(2, 1, "confirmed"), memory(3, 2, "pending")];
    const superseded = supersededIds(list);
    expect(list.map((m) => memoryBadge(m, superseded.has(String(m.id))).key)).toEqual([
      "status.superseded",
      "status.superseded",
      "status.pending",
    ]);
  });

  it("compares cloud text ids with local numbers as text", () => {
    expect(supersededIds([memory("7", null), memory(8, 7)]).has("7")).toBe(true);
  });

  it.each([
    ["x".repeat(90), "x".repeat(90)],
    ["x".repeat(91), `${"x".repeat(90)}…`],
    ["ä".repeat(95), `${"ä".repeat(90)}…`],
  ])("quotes %s in the delete question", (content, quoted) => {
    expect(quotedContent(content)).toBe(quoted);
  });

  it.each([
    ["chat:autonomous", "im Chat bemerkt"],
    ["chat:explicit", "im Chat gesagt"],
    ["local_migration", "von diesem Gerät übernommen"],
    ["Import von Hand", "Import von Hand"],
  ])("names the source %s as %s", (source, name) => {
    expect(sourceName(source, i18n.getFixedT("de", "memory"))).toBe(name);
  });
});
