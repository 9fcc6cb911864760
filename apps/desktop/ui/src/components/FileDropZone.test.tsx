import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { FileDropZone } from "./FileDropZone";

// jsdom has no DataTransfer; a plain object with the fields the zone reads stands in.
const carrying = (types: string[], files: File[] = []) => ({ dataTransfer: { types, files, dropEffect: "none" } });
const statement = new File(["Datum;Betrag\n"], "konto.csv", { type: "text/csv" });

function renderZone() {
  const onFiles = vi.fn();
  render(
    <FileDropZone onFiles={onFiles}>
      <button type="button">Importieren</button>
    </FileDropZone>,
  );
  const zone = screen.getByRole("button").parentElement!;
  return { onFiles, zone, overlay: () => screen.queryByText("Zum Hinterlegen loslassen") };
}

describe("FileDropZone", () => {
  it("highlights while files hover and hands the dropped files on", () => {
    const { onFiles, zone, overlay } = renderZone();
    fireEvent.dragOver(zone, carrying(["Files"]));
    expect(overlay()).not.toBeNull();
    expect(zone.className).toContain("mv-drop-zone--dragging");
    fireEvent.drop(zone, carrying(["Files"], [statement]));
    expect(overlay()).toBeNull();
    expect(onFiles).toHaveBeenCalledWith([statement]);
  });

  it("clears the highlight when the drag leaves the area", () => {
    const { zone, overlay } = renderZone();
    fireEvent.dragOver(zone, carrying(["Files"]));
    fireEvent.dragLeave(zone);
    expect(overlay()).toBeNull();
  });

  it("lets drags without files pass and takes no empty drop", () => {
    const { onFiles, zone, overlay } = renderZone();
    const text = carrying(["text/plain"]);
    expect(fireEvent.dragOver(zone, text)).toBe(true);
    expect(overlay()).toBeNull();
    expect(fireEvent.drop(zone, text)).toBe(true);
    expect(fireEvent.drop(zone, carrying(["Files"]))).toBe(false);
    expect(onFiles).not.toHaveBeenCalled();
  });
});
