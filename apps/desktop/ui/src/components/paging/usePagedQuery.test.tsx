import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useCallback, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { bumpDomains } from "../../refresh/domainStore";
import { pagedAnswer } from "../../testing/pagedAnswer";
import { resetStores } from "../../testing/resetStores";
import { ListPager } from "./ListPager";
import { usePagedQuery, type ListPage, type ListWindow } from "./usePagedQuery";

afterEach(() => {
  cleanup();
  resetStores();
});

// A list of numbered rows, filtered to the even ones on request, read through the hook.
function Rows({ rows }: { rows: number[] }) {
  const [even, setEven] = useState(false);
  const read = useCallback(
    async (window: ListWindow) => pagedAnswer(rows.filter((row) => !even || row % 2 === 0))({ ...window }) as ListPage<number>,
    [rows, even],
  );
  const list = usePagedQuery("payouts", read);
  return (
    <div>
      <button type="button" onClick={() => setEven(true)}>
        gerade
      </button>
      <ul>
        {list.rows.map((row) => (
          <li key={row}>{row}</li>
        ))}
      </ul>
      <ListPager list={list} />
    </div>
  );
}

describe("a paged list", () => {
  it("starts a new read at the first page, and moves back when a deletion empties the last page", async () => {
    const rows = Array.from({ length: 45 }, (_, i) => i + 1);
    render(<Rows rows={rows} />);
    await screen.findByText("1–20 von 45");
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await screen.findByText("21–40 von 45");
    fireEvent.click(screen.getByRole("button", { name: "gerade" }));
    await screen.findByText("1–20 von 22");
    expect(screen.getAllByRole("listitem")[0].textContent).toBe("2");
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await screen.findByText("21–22 von 22");

    // Both rows of the last page (and one before) deleted elsewhere: the list shows the page
    // that still holds rows, which is now the only one.
    rows.splice(39, 6);
    act(() => bumpDomains("payouts"));
    await screen.findByText("2");
    expect(screen.getAllByRole("listitem")).toHaveLength(19);
    expect(screen.queryByRole("navigation")).toBeNull();
  });

  it("shows no pager while the list fits on one page", async () => {
    render(<Rows rows={[1, 2, 3]} />);
    await screen.findByText("3");
    expect(screen.queryByRole("navigation")).toBeNull();
  });
});
