import { invoke } from "../client/transport";

// The window shell's native open and save dialogs. The answer is the chosen path (a list with
// `multiple`), or null when the dialog was cancelled.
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

export function openFileDialog(options: OpenFileDialogOptions = {}): Promise<string | string[] | null> {
  return invoke("plugin:dialog|open", { options: Object.freeze({ ...options }) });
}

export function saveFileDialog(options: SaveFileDialogOptions = {}): Promise<string | null> {
  return invoke("plugin:dialog|save", { options: Object.freeze({ ...options }) });
}
