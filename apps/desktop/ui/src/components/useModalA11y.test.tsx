import { fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { describe, expect, it } from "vitest";
import { useModalA11y } from "./useModalA11y";

function Dialog({ onClose, buttons }: { onClose: () => void; buttons: string[] }) {
  const ref = useRef<HTMLDivElement>(null);
  useModalA11y(ref, onClose);
  return (
    <div ref={ref} role="dialog">
      {buttons.map((name) => (
        <button key={name}>{name}</button>
      ))}
      <button aria-hidden="true" tabIndex={-1}>
        versteckt
      </button>
    </div>
  );
}

function Page({ buttons }: { buttons: string[] }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Öffnen</button>
      {open && <Dialog onClose={() => setOpen(false)} buttons={buttons} />}
    </>
  );
}

function openDialog(buttons: string[]) {
  render(<Page buttons={buttons} />);
  const opener = screen.getByRole("button", { name: "Öffnen" });
  opener.focus();
  fireEvent.click(opener);
  return opener;
}

describe("useModalA11y", () => {
  it("keeps Tab and Shift+Tab on the only button", () => {
    openDialog(["OK"]);
    const ok = screen.getByRole("button", { name: "OK" });
    expect(document.activeElement).toBe(ok);
    fireEvent.keyDown(document, { key: "Tab" });
    expect(document.activeElement).toBe(ok);
    fireEvent.keyDown(document, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(ok);
  });

  it("wraps around from the last to the first and back", () => {
    openDialog(["Eins", "Zwei"]);
    const [first, last] = ["Eins", "Zwei"].map((name) => screen.getByRole("button", { name }));
    last.focus();
    fireEvent.keyDown(document, { key: "Tab" });
    expect(document.activeElement).toBe(first);
    fireEvent.keyDown(document, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(last);
  });

  it("closes on Escape and gives the focus back to the opener", () => {
    const opener = openDialog(["OK"]);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});
