import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import ts from "typescript";

// A file importing against the front end's one way: app/ (the frame) may import everything,
// a page only its own folder and the shared folders, a shared folder only shared folders.
export interface PageImportViolation {
  file: string;
  specifier: string;
}

const sourceFile = /\.[cm]?[jt]sx?$/;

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

// Every module a file names: static and dynamic imports, re-exports and type imports alike.
function specifiersOf(file: string): string[] {
  return ts.preProcessFile(readFileSync(file, "utf8"), true, true).importedFiles.map((f) => f.fileName);
}

// Relative specifiers and Vite's root-absolute ones ("/src/…"); package names lead nowhere here.
function targetOf(root: string, file: string, specifier: string): string | null {
  if (specifier.startsWith(".")) return join(dirname(file), specifier);
  if (specifier.startsWith("/")) return join(root, specifier);
  return null;
}

// Pages never import each other nor the frame: what two pages share lives in components/,
// client/, navigation/, refresh/ or texts/, and those import no page and no part of the frame.
// `srcDir` is the front end's src folder; files are named relative to it.
export function pageImportViolations(srcDir: string): PageImportViolation[] {
  if (!existsSync(srcDir)) return [];
  const root = dirname(srcDir);
  const files = readdirSync(srcDir, { recursive: true, encoding: "utf8" })
    .filter((name) => sourceFile.test(name))
    .map((name) => join(srcDir, name))
    .sort();
  return files.flatMap((file) => {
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
