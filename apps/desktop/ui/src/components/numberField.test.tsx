import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { NumberField } from "./NumberField";

// The field as a form holds it: the value it hands on is kept, and shown back.
function Held({ start, onValue }: { start: number | null; onValue: (value: number | null) => void }) {
  const [value, setValue] = useState(start);
  return (
    <>
      <NumberField
        kind="money"
        aria-label="Betrag"
        leaveOnEnter
        value={value}
        onValueChange={(next) => {
          setValue(next);
          onValue(next);
        }}
      />
      <button onClick={() => setValue(4200)}>Vorschlag</button>
    </>
  );
}

describe("NumberField", () => {
  it("replaces the value by what is typed, keeps an unreadable text with its note, and puts the old value back on Escape", async () => {
    const onValue = vi.fn();
    render(<Held start={0} onValue={onValue} />);
    const field = screen.getByRole("textbox", { name: "Betrag" }) as HTMLInputElement;
    expect(field.value).toBe("0,00");

    await userEvent.click(field);
    await userEvent.keyboard("68");
    expect(onValue).toHaveBeenLastCalledWith(6800);
    await userEvent.tab();
    expect(field.value).toBe("68,00");

    await userEvent.click(field);
    await userEvent.keyboard("6,8,0");
    expect(onValue).toHaveBeenLastCalledWith(Number.NaN);
    await userEvent.tab();
    expect(field.value).toBe("6,8,0");
    expect(field.getAttribute("aria-invalid")).toBe("true");
    expect(document.getElementById(field.getAttribute("aria-describedby")!)?.textContent).toBe(
      "Kein gültiger Betrag, nicht übernommen. So geht es: 68 oder 1.234,56",
    );

    await userEvent.click(field);
    await userEvent.keyboard("{Escape}");
    expect(field.value).toBe("6,8,0");
    await userEvent.click(field);
    await userEvent.keyboard("12{Escape}");
    expect(onValue).toHaveBeenLastCalledWith(Number.NaN);

    // A value set from outside shows in its usual form.
    await userEvent.click(screen.getByRole("button", { name: "Vorschlag" }));
    expect(field.value).toBe("42,00");
    expect(field.hasAttribute("aria-describedby")).toBe(false);
  });
});
