import { describe, expect, it } from "vitest";
import { importGroups } from "./importGroups";
import { addMonths, monthOf } from "./month";

const statement = (id: number, importedAt: string, rowCount = 1) => ({ id, originalFilename: `${id}.csv`, importedAt, rowCount });

describe("the imported statements by month", () => {
  it("puts the newest month first and sums its rows", () => {
    const groups = importGroups([
      statement(1, "2026-11-30 23:59:59", 3),
      statement(2, "2026-12-01T08:00:00Z", 2),
      statement(3, "2026-12-17 09:30:00", 5),
      statement(4, "gestern"),
    ]);
    expect(groups.map((group) => [group.key, group.imports.map((found) => found.id), group.rows])).toEqual([
      ["2026-12", [3, 2], 7],
      ["2026-11", [1], 3],
      ["", [4], 1],
    ]);
  });

  it("reads and moves months", () => {
    expect(monthOf("2024-03-05")).toEqual({ year: 2024, month: 3 });
    expect(monthOf("2024-13-05")).toBeNull();
    expect(monthOf("5.3.2024")).toBeNull();
    expect(addMonths({ year: 2024, month: 1 }, -1)).toEqual({ year: 2023, month: 12 });
    expect(addMonths({ year: 2024, month: 12 }, 1)).toEqual({ year: 2025, month: 1 });
  });
});
