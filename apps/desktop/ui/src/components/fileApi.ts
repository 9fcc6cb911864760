import { invoke } from "../client/transport";

// A file the program wrote, sent to a browser (which has no path on the program's machine) with
// the name it is to carry; the bytes in base64.
export interface DownloadedFile {
  fileName: string;
  bytes: string;
}

// The window shell's file services, and the program's copy of a file it keeps.
export const fileApi = {
  downloadKeptFile: (path: string, fileName: string) => invoke<DownloadedFile>("download_kept_file", { path, fileName }),
  openDialog: (options: object) => invoke<string | string[] | null>("plugin:dialog|open", { options: Object.freeze({ ...options }) }),
  saveDialog: (options: object) => invoke<string | null>("plugin:dialog|save", { options: Object.freeze({ ...options }) }),
};
