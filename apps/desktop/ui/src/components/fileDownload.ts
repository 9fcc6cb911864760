import { fileApi, type DownloadedFile } from "./fileApi";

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
  saveDownload(await fileApi.downloadKeptFile(path, fileName));
}

// The last part of a path, after "/" or "\".
export const fileNameOf = (path: string) => path.split(/[/\\]/).pop() ?? path;
