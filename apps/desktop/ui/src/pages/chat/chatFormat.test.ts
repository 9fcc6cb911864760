import { describe, expect, it } from "vitest";
import type { Conversation } from "../../client/chatTypes";
import { dayGroupOf, groupConversations } from "./conversationGroups";
import { safeUrl } from "./safeUrl";
import { evidenceLine } from "./turnStepText";

describe("day groups of the history", () => {
  const now = new Date(2026, 11, 17, 9, 30);
  const localIso = (days: number, hour = 12) => new Date(2026, 11, 17 - days, hour).toISOString();

  it.each([
    [localIso(0, 0), "today"],
    [localIso(-1), "today"],
    [localIso(1, 23), "yesterday"],
    [localIso(2), "previous7"],
    [localIso(7), "previous7"],
    [localIso(8), "older"],
    ["kein Datum", "older"],
  ])("%s is %s", (updatedAt, group) => {
    expect(dayGroupOf(updatedAt, now)).toBe(group);
  });

  it("reads the database form as UTC", () => {
    const utcMidnight = new Date(Date.UTC(2026, 11, 17, 0, 0, 0));
    const expected = dayGroupOf(utcMidnight.toISOString(), now);
    expect(dayGroupOf("2026-12-17 00:00:00", now)).toBe(expected);
  });

  it("keeps the fixed group order, leaves empty groups out and keeps the list's order inside", () => {
    const conversation = (id: number, updatedAt: string): Conversation => ({ id, title: `#${id}`, updatedAt });
    const groups = groupConversations([conversation(1, localIso(9)), conversation(2, localIso(0)), conversation(3, localIso(10)), conversation(4, localIso(0))], now);
    expect(groups.map((g) => [g.group, g.conversations.map((c) => c.id)])).toEqual([
      ["today", [2, 4]],
      ["older", [1, 3]],
    ]);
  });
});

describe("addresses in answers", () => {
  it.each([
    ["https://example.org/a", "https://example.org/a"],
    ["MAILTO:info@example.org", "MAILTO:info@example.org"],
    ["xmpp:someone@example.org", "xmpp:someone@example.org"],
    ["/relative/path", "/relative/path"],
    ["docs/a:b", "docs/a:b"],
    ["?q=a:b", "?q=a:b"],
    ["javascript:alert(1)", ""],
    ["data:text/html;base64,AAAA", ""],
    ["file:///etc/passwd", ""],
  ])("%s becomes %j", (url, kept) => {
    expect(safeUrl(url)).toBe(kept);
  });
});

describe("evidence of a tool step", () => {
  it.each([
    [{ number: "RE-2026-001", total_cents: 12345, currency: "EUR" }, "RE-2026-001 · 123,45 EUR"],
    [{ path: "/tmp/a.pdf", bytes: 2560 }, "/tmp/a.pdf · 3 kB"],
    [{ count: 40, shown: 10, has_more: true }, "40 Treffer, 10 gezeigt"],
    [{ count: 3 }, "3 Treffer"],
    [{ shown: 5 }, "mindestens 5 Treffer"],
    [{ other: 1 }, null],
    [null, null],
  ])("%j reads %j", (evidence, line) => {
    expect(evidenceLine(evidence)).toBe(line);
  });
});
