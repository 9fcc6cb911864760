import i18n from "i18next";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { addedLine, arrivalLine, deleteQuestion, formatSize, mediaTypeName, originalLine, readingLine, searchNotes, stateLabel } from "./documentTexts";
import type { DocumentRecord } from "./documentTypes";

const t = i18n.getFixedT("de", "brain");
beforeAll(registerBrainTexts);

const record = (change: Partial<DocumentRecord> = {}): DocumentRecord => ({
  id: "0123456789abcdef0123456789abcdef",
  originalFilename: "Angebot.pdf",
  mediaType: "application/pdf",
  byteSize: 2_516_582,
  receivedAt: "2026-12-17T09:30:00Z",
  state: "extracted",
  version: 1,
  extractor: "mirevast-text",
  extractorVersion: "3",
  extractionError: null,
  importError: null,
  storedPath: "/data/documents/01/0123.pdf",
  ...change,
});

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("what the documents tab says", () => {
  it("gives the upload time in the user's zone, in German", () => {
    process.env.TZ = "Europe/Berlin";
    expect(originalLine(record(), t, "de")).toBe("Original: 2,4 MB, PDF-Datei, übernommen 17.12.2026, 10:30");
    expect(originalLine(record({ receivedAt: "2026-07-01 22:15:00" }), t, "de")).toContain("übernommen 02.07.2026, 00:15");
    expect(arrivalLine({ receivedAt: "2026-12-17T09:30:00Z", origin: "upload" }, t)).toBe("17.12.2026, 10:30 — hochgeladen");
    expect(arrivalLine({ receivedAt: "2026-12-17T09:30:00Z", origin: "modul:banking" }, t)).toBe("17.12.2026, 10:30 — aus dem Kontoauszug-Import");
  });

  it.each([
    [512, "512 B"],
    [1536, "1,5 KB"],
    [41_943_040, "40,0 MB"],
  ])("gives %i bytes as %s", (bytes, text) => expect(formatSize(bytes, "de")).toBe(text));

  it.each([
    ["a read file", { alreadyHeld: false, passages: 3, extractionNote: null }, "„Angebot.pdf\" ist gespeichert (2,4 MB). Gelesen: 3 Abschnitte durchsuchbar."],
    ["a file held already", { alreadyHeld: true, passages: 1, extractionNote: null }, "„Angebot.pdf\" war bereits hinterlegt — die erneute Ablieferung ist vermerkt. Gelesen: 1 Abschnitt durchsuchbar."],
    ["an unread file", { alreadyHeld: false, passages: 0, extractionNote: "Kein Text gefunden." }, "„Angebot.pdf\" ist gespeichert (2,4 MB). Gelesen wurde es nicht: Kein Text gefunden."],
    ["a photo read with a caution", { alreadyHeld: false, passages: 2, extractionNote: "Per Texterkennung gelesen." }, "„Angebot.pdf\" ist gespeichert (2,4 MB). Gelesen: 2 Abschnitte durchsuchbar. Per Texterkennung gelesen."],
  ])("reports %s", (_what, added, line) => {
    expect(addedLine({ ...added, source: record() }, "Angebot.pdf", t, "de")).toBe(line);
  });

  it.each([
    ["read", record(), "Gelesen mit Mirevast — im Chat auffindbar."],
    ["recognised", record({ extractor: "mirevast-ocr" }), "Gelesen mit der Texterkennung — im Chat auffindbar."],
    ["partly recognised", record({ extractor: "mirevast-text+ocr" }), "Gelesen mit Mirevast und der Texterkennung — im Chat auffindbar."],
    ["not read", record({ state: "failed", extractionError: "Die Datei ist verschlüsselt." }), "Nicht durchsuchbar. Die Datei ist verschlüsselt."],
    ["not read yet", record({ state: "stored", extractor: null, extractorVersion: null }), "Nicht durchsuchbar. Es wurde noch kein Text daraus gelesen."],
    ["being read", record({ state: "stored", reading: true }), "Der Text wird gerade gelesen; das Ergebnis erscheint hier von selbst."],
    [
      "being recognised",
      record({ state: "needs_text_recognition", extractionError: "Der Text steckt in Bildern und wird per Texterkennung gelesen.", reading: true }),
      "Die Texterkennung liest das Bild gerade; das Ergebnis erscheint hier von selbst.",
    ],
  ])("tells how a %s document was read", (_what, document, line) => expect(readingLine(document, t)).toBe(line));

  it("names the state of a document being read as running, not as the step before", () => {
    expect(stateLabel(record({ state: "needs_text_recognition", reading: true }), t)).toBe("gescannt — Texterkennung läuft …");
    expect(stateLabel(record({ state: "stored", reading: true }), t)).toBe("wird gerade gelesen …");
    expect(stateLabel(record({ state: "needs_text_recognition" }), t)).toBe("gespeichert — gescannt, Text noch nicht erkannt");
  });

  it.each([
    ["application/pdf", "PDF-Datei"],
    ["IMAGE/JPEG", "JPEG-Bild"],
    ["image/webp", "Bild"],
    ["text/x-log", "Textdatei"],
    ["application/octet-stream", "Datei unbekannter Art"],
  ])("names the media type %s as %s", (mediaType, name) => expect(mediaTypeName(mediaType, t)).toBe(name));

  it("says why a search found nothing, and what a narrowed one looked for", () => {
    expect(searchNotes({ hits: [], unknown: ["Zebra"], narrowed: false, terms: [] }, t)).toEqual([
      "Keine Fundstelle. In Ihren Dokumenten kommt dieses Wort nicht vor: Zebra.",
    ]);
    const hit = { sourceId: "a", ordinal: 1, originalFilename: null, heading: null, text: "…", page: null, recognised: false };
    expect(searchNotes({ hits: [hit], unknown: ["Zebra"], narrowed: true, terms: ["Preis", "Regal"] }, t)).toEqual([
      "Die ganze Frage ergab keine Fundstelle. Gesucht wurde nach: Preis, Regal.",
      "Nicht in den Dokumenten enthalten: Zebra.",
    ]);
  });

  it("names every version a deletion removes", () => {
    expect(deleteQuestion("Angebot.pdf", 1, t)).toBe("„Angebot.pdf\" endgültig löschen? Das Original wird entfernt.");
    expect(deleteQuestion("Angebot.pdf", 3, t)).toBe("„Angebot.pdf\" endgültig löschen? Alle 3 Fassungen und ihre Originaldateien werden entfernt.");
  });
});
