import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import ts from "typescript";

// The front end's source files and the modules each names, as the structure checks read them.

const sourceFile = /\.[cm]?[jt]sx?$/;

// Every source file under `srcDir`, by absolute path, sorted; none when there is no such folder.
export function sourceFilesOf(srcDir: string): string[] {
  if (!existsSync(srcDir)) return [];
  return readdirSync(srcDir, { recursive: true, encoding: "utf8" })
    .filter((name) => sourceFile.test(name))
    .map((name) => join(srcDir, name))
    .sort();
}

// Every module a file names: static and dynamic imports, re-exports and type imports alike.
export function specifiersOf(file: string): string[] {
  return ts.preProcessFile(readFileSync(file, "utf8"), true, true).importedFiles.map((f) => f.fileName);
}

// Relative specifiers and Vite's root-absolute ones ("/src/…"), as paths; package names lead
// nowhere here. `root` is the folder that holds src.
export function targetOf(root: string, file: string, specifier: string): string | null {
  if (specifier.startsWith(".")) return join(dirname(file), specifier);
  if (specifier.startsWith("/")) return join(root, specifier);
  return null;
}

const resolvedEndings = ["", ".ts", ".tsx", ".js", ".jsx", "/index.ts", "/index.tsx"];

// The file a target path names the way the bundler finds it (the ending left out, or a folder's
// index), or null when none is there.
export function resolvedFile(target: string): string | null {
  for (const ending of resolvedEndings) {
    const candidate = target + ending;
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}
