import { invoke } from "../client/transport";

// A file the program wrote, sent to a browser (which has no path on the program's machine) with
// the name it is to carry; the bytes in base64.
export interface DownloadedFile {
  fileName: string;
  bytes: string;
}

// Hands the file to the browser's own downloads.
export function saveDownload(file: DownloadedFile): void {
  const binary = atob(file.bytes);
  const bytes = Uint8Array.from(binary, (character) => character.charCodeAt(0));
  const address = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = address;
  link.download = file.fileName;
  link.click();
  // The browser has taken the file once the click is handled.
  setTimeout(() => URL.revokeObjectURL(address), 0);
}

// A file the program keeps (an invoice's PDF or XRechnung, an export), downloaded as `fileName`.
export async function downloadKeptFile(path: string, fileName: string): Promise<void> {
  saveDownload(await invoke<DownloadedFile>("download_kept_file", { path, fileName }));
}

// The last part of a path, after "/" or "\".
export const fileNameOf = (path: string) => path.split(/[/\\]/).pop() ?? path;
