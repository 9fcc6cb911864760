import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import ts from "typescript";

// A file of one page folder reaching into another page's folder.
export interface PageImportViolation {
  file: string;
  specifier: string;
}

const sourceFile = /\.[cm]?[jt]sx?$/;

// The page a path lies in: its first folder below src/pages; null outside src/pages.
function pageOf(pagesDir: string, path: string): string | null {
  const first = relative(pagesDir, path).split(sep)[0];
  return first && first !== ".." ? first : null;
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

// Pages never import each other: what two pages share lives in components/, client/, refresh/
// or texts/. `srcDir` is the front end's src folder; files are named relative to it.
export function pageImportViolations(srcDir: string): PageImportViolation[] {
  const pagesDir = join(srcDir, "pages");
  if (!existsSync(pagesDir)) return [];
  const root = dirname(srcDir);
  const files = readdirSync(pagesDir, { recursive: true, encoding: "utf8" })
    .filter((name) => name.includes(sep) && sourceFile.test(name))
    .map((name) => join(pagesDir, name))
    .sort();
  return files.flatMap((file) => {
    const own = pageOf(pagesDir, file);
    return specifiersOf(file)
      .filter((specifier) => {
        const target = targetOf(root, file, specifier);
        const page = target && pageOf(pagesDir, target);
        return page !== null && page !== own;
      })
      .map((specifier) => ({ file: relative(srcDir, file), specifier }));
  });
}
