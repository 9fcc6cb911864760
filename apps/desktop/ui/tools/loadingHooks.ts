import { dirname, join, relative, sep } from "node:path";
import { resolvedFile, sourceFilesOf, specifiersOf, targetOf } from "./sourceModules";

// A page reads what it shows through useDomainQuery (or the paged list built on it) and a
// request the user starts through useLatestRequest; the reload and guard hooks under them are
// refresh/'s own (and writes/', which guards its write attempts), so that the stale-answer and
// retry rules live in one place.
const machinery = ["useDomainReload", "useRequestGuard"];

// The page files, relative to `srcDir` (the front end's src folder), that import the machinery.
export function pagesOnLoadingMachinery(srcDir: string): string[] {
  const root = dirname(srcDir);
  const hooks = new Set(machinery.map((name) => join(srcDir, "refresh", `${name}.ts`)));
  return sourceFilesOf(srcDir)
    .filter((file) => relative(srcDir, file).split(sep)[0] === "pages" && !/\.test\.tsx?$/.test(file))
    .filter((file) =>
      specifiersOf(file).some((specifier) => {
        const target = targetOf(root, file, specifier);
        const found = target && resolvedFile(target);
        return found !== null && hooks.has(found);
      }),
    )
    .map((file) => relative(srcDir, file));
}
