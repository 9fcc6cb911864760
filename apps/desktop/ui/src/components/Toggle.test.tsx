import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { Toggle } from "./Toggle";

describe("Toggle", () => {
  it("is a switch named by its label that reports the opposite state", () => {
    const onChange = vi.fn();
    render(<Toggle checked={false} onChange={onChange} label="Autostart" description="Mit der Sitzung starten" />);
    const toggle = screen.getByRole("switch", { name: "Autostart" });
    expect(toggle.getAttribute("aria-checked")).toBe("false");
    expect(screen.getByText("Mit der Sitzung starten")).toBeTruthy();
    fireEvent.click(toggle);
    expect(onChange).toHaveBeenCalledWith(true);
  });

  it("is named by ariaLabel without a label and does nothing while disabled", () => {
    const onChange = vi.fn();
    render(<Toggle checked onChange={onChange} ariaLabel="Ton" disabled />);
    fireEvent.click(screen.getByRole("switch", { name: "Ton" }));
    expect(onChange).not.toHaveBeenCalled();
  });
});
