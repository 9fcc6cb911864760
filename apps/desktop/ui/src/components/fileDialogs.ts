import { encodeBytes } from "../client/encodedBytes";
import { fileNameOf } from "./fileDownload";
import { hasWindowShell } from "../client/transport";
import { fileApi } from "./fileApi";
import i18n from "i18next";

// The window shell's native open and save dialogs. The answer is the chosen path (a list with
// `multiple`), or null when the dialog was cancelled. Served to a browser there is no window
// shell: a path on the machine the program runs on (a program to allow) is asked for in the
// browser's own prompt; a file to read is picked in the browser's file chooser instead.
export interface FileDialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveFileDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileDialogFilter[];
}

export interface OpenFileDialogOptions extends SaveFileDialogOptions {
  multiple?: boolean;
  directory?: boolean;
}

function promptForPath(question: string, defaultPath = ""): string | null {
  const answer = window.prompt(question, defaultPath)?.trim();
  return answer ? answer : null;
}

export function openFileDialog(options: OpenFileDialogOptions = {}): Promise<string | string[] | null> {
  if (!hasWindowShell()) {
    const path = promptForPath(options.title ?? i18n.t("shell:pathPrompt.open"), options.defaultPath);
    return Promise.resolve(path && options.multiple ? [path] : path);
  }
  return fileApi.openDialog(options);
}

// A file the user picked to be read: a path on this machine in the window; in a browser, which
// has no such path, the file itself, sent along with the command.
export type PickedFile = { name: string; path: string } | { name: string; file: File };

function chooseInBrowser(filters: FileDialogFilter[] = []): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = filters.flatMap((filter) => filter.extensions.map((extension) => `.${extension}`)).join(",");
    input.addEventListener("change", () => resolve(input.files?.[0] ?? null), { once: true });
    input.addEventListener("cancel", () => resolve(null), { once: true });
    input.click();
  });
}

// One file to read, or null when the choice was cancelled.
export async function pickFile(options: SaveFileDialogOptions = {}): Promise<PickedFile | null> {
  if (!hasWindowShell()) {
    const file = await chooseInBrowser(options.filters);
    return file ? { name: file.name, file } : null;
  }
  const chosen = await openFileDialog({ ...options, multiple: false });
  const path = Array.isArray(chosen) ? (chosen[0] ?? null) : chosen;
  return path ? { name: fileNameOf(path), path } : null;
}

// A file dropped where one file is read: the first of those dropped, read as a chosen one.
export const droppedFile = (files: File[]): PickedFile => ({ name: files[0]!.name, file: files[0]! });

// The arguments a reading command takes for the picked file: its path under `pathKey`, or its
// name and bytes.
export async function pickedFileArguments(picked: PickedFile, pathKey: string): Promise<Record<string, unknown>> {
  if ("path" in picked) return { [pathKey]: picked.path };
  return { fileName: picked.name, bytes: await encodeBytes(new Uint8Array(await picked.file.arrayBuffer())) };
}

// The window's save dialog; a browser downloads instead.
export function saveFileDialog(options: SaveFileDialogOptions = {}): Promise<string | null> {
  return fileApi.saveDialog(options);
}
