import { dirname, relative, sep } from "node:path";
import { sourceFilesOf, specifiersOf, targetOf } from "./sourceModules";

// A file importing against the front end's one way: app/ (the frame) may import everything,
// a page only its own folder and the shared folders, a shared folder only shared folders.
export interface PageImportViolation {
  file: string;
  specifier: string;
}

// Where a path lies: "app", "page:<name>" or "shared"; null outside src. src/main.tsx, the entry
// that starts the frame, and a file loose in pages/ are no one's.
function placeOf(srcDir: string, path: string): string | null {
  const parts = relative(srcDir, path).split(sep);
  if (parts[0] === ".." || parts.length < 2) return null;
  if (parts[0] === "app") return "app";
  if (parts[0] === "pages") return `page:${parts[1]}`;
  return "shared";
}

function sourcePlaceOf(srcDir: string, file: string): string | null {
  const parts = relative(srcDir, file).split(sep);
  return parts[0] === "pages" && parts.length === 2 ? null : placeOf(srcDir, file);
}

function mayImport(from: string, to: string): boolean {
  if (from === "app" || to === "shared") return true;
  return from === to;
}

// Pages never import each other nor the frame: what two pages share lives in components/,
// client/, navigation/, refresh/ or texts/, and those import no page and no part of the frame.
// `srcDir` is the front end's src folder; files are named relative to it.
export function pageImportViolations(srcDir: string): PageImportViolation[] {
  const root = dirname(srcDir);
  return sourceFilesOf(srcDir).flatMap((file) => {
    const own = sourcePlaceOf(srcDir, file);
    if (own === null) return [];
    return specifiersOf(file)
      .filter((specifier) => {
        const target = targetOf(root, file, specifier);
        const place = target && placeOf(srcDir, target);
        return place !== null && !mayImport(own, place);
      })
      .map((specifier) => ({ file: relative(srcDir, file), specifier }));
  });
}
