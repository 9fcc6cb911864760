import { readFileSync } from "node:fs";
import { basename, dirname, join, relative, sep } from "node:path";
import ts from "typescript";
import { resolvedFile, sourceFilesOf, targetOf } from "./sourceModules";

// A view reaches the back end through its api file (`api.ts`, `<name>Api.ts`), which names each
// command once with its arguments and answer; a view that calls `invoke` itself hides a command
// where nobody looks for one. Tests and their helpers drive the transport as they need.

const apiFile = /^(api|[A-Za-z]+Api)\.ts$/;

const exempt = (srcDir: string, file: string) =>
  apiFile.test(basename(file)) || /\.test\.tsx?$/.test(file) || relative(srcDir, file).split(sep)[0] === "testing";

// The module names of the declarations that take `invoke` (or the whole module) from a file.
function invokeSources(file: string): string[] {
  const source = ts.createSourceFile(file, readFileSync(file, "utf8"), ts.ScriptTarget.Latest, false);
  return source.statements.flatMap((statement) => {
    if (ts.isImportDeclaration(statement) && ts.isStringLiteral(statement.moduleSpecifier)) {
      const clause = statement.importClause;
      if (!clause || clause.isTypeOnly) return [];
      const bindings = clause.namedBindings;
      const takes =
        bindings !== undefined &&
        (ts.isNamespaceImport(bindings) ||
          bindings.elements.some((element) => !element.isTypeOnly && (element.propertyName ?? element.name).text === "invoke"));
      return takes ? [statement.moduleSpecifier.text] : [];
    }
    if (ts.isExportDeclaration(statement) && statement.moduleSpecifier && ts.isStringLiteral(statement.moduleSpecifier)) {
      const clause = statement.exportClause;
      const takes = !clause || !ts.isNamedExports(clause) || clause.elements.some((e) => (e.propertyName ?? e.name).text === "invoke");
      return takes && !statement.isTypeOnly ? [statement.moduleSpecifier.text] : [];
    }
    return [];
  });
}

// The files, relative to `srcDir` (the front end's src folder), that take `invoke` from the
// transport outside an api file.
export function invokeOutsideApiFiles(srcDir: string): string[] {
  const root = dirname(srcDir);
  const transport = join(srcDir, "client", "transport.ts");
  return sourceFilesOf(srcDir)
    .filter((file) => !exempt(srcDir, file))
    .filter((file) =>
      invokeSources(file).some((specifier) => {
        const target = targetOf(root, file, specifier);
        return target !== null && resolvedFile(target) === transport;
      }),
    )
    .map((file) => relative(srcDir, file));
}
