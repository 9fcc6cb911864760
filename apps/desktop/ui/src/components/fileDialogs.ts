import { hasWindowShell, invoke } from "../client/transport";
import i18n from "i18next";

// The window shell's native open and save dialogs. The answer is the chosen path (a list with
// `multiple`), or null when the dialog was cancelled. Served to a browser there is no window
// shell: the path is asked for in the browser's own prompt, on the machine the program runs on.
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
  return invoke("plugin:dialog|open", { options: Object.freeze({ ...options }) });
}

export function saveFileDialog(options: SaveFileDialogOptions = {}): Promise<string | null> {
  if (!hasWindowShell()) {
    return Promise.resolve(promptForPath(options.title ?? i18n.t("shell:pathPrompt.save"), options.defaultPath));
  }
  return invoke("plugin:dialog|save", { options: Object.freeze({ ...options }) });
}
