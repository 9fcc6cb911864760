import { readFileSync } from "node:fs";
import { basename, dirname, join, relative, sep } from "node:path";
import ts from "typescript";
import { resolvedFile, sourceFilesOf, specifiersOf, targetOf } from "./sourceModules";

// A page reads what it shows through useDomainQuery (or the paged list built on it) and a
// request the user starts through useLatestRequest; the reload and guard hooks under them are
// refresh/'s own (and writes/', which guards its write attempts), so that the stale-answer and
// retry rules live in one place.
const machinery = ["useDomainReload", "useRequestGuard"];

const apiFile = /^(api|[A-Za-z]+Api)\.ts$/;

const pageFilesOf = (srcDir: string) =>
  sourceFilesOf(srcDir).filter((file) => relative(srcDir, file).split(sep)[0] === "pages" && !/\.test\.tsx?$/.test(file));

// The page files, relative to `srcDir` (the front end's src folder), that import the machinery.
export function pagesOnLoadingMachinery(srcDir: string): string[] {
  const root = dirname(srcDir);
  const hooks = new Set(machinery.map((name) => join(srcDir, "refresh", `${name}.ts`)));
  return pageFilesOf(srcDir)
    .filter((file) =>
      specifiersOf(file).some((specifier) => {
        const target = targetOf(root, file, specifier);
        const found = target && resolvedFile(target);
        return found !== null && hooks.has(found);
      }),
    )
    .map((file) => relative(srcDir, file));
}

// The names a file binds to what it imports (not only as types) from an api file, and the
// parameters of its functions: a hook that reads what its caller hands it reads as well.
function readerNames(root: string, file: string, source: ts.SourceFile): Set<string> {
  const names = new Set<string>();
  const parameters = (node: ts.Node) => {
    if (ts.isParameter(node) && ts.isIdentifier(node.name)) names.add(node.name.text);
    ts.forEachChild(node, parameters);
  };
  parameters(source);
  for (const statement of source.statements) {
    if (!ts.isImportDeclaration(statement) || !ts.isStringLiteral(statement.moduleSpecifier)) continue;
    const clause = statement.importClause;
    const target = targetOf(root, file, statement.moduleSpecifier.text);
    const found = target && resolvedFile(target);
    if (!clause || clause.isTypeOnly || found === null || !apiFile.test(basename(found))) continue;
    if (clause.name) names.add(clause.name.text);
    const bindings = clause.namedBindings;
    if (bindings && ts.isNamespaceImport(bindings)) names.add(bindings.name.text);
    if (bindings && ts.isNamedImports(bindings)) bindings.elements.filter((e) => !e.isTypeOnly).forEach((e) => names.add(e.name.text));
  }
  return names;
}

type Body = ts.Node;

// The file's own functions by name: declarations, and constants holding a function or a
// useCallback of one. A name declared twice (in two components, say) stands for both.
function localFunctions(source: ts.SourceFile): Map<string, Body[]> {
  const found = new Map<string, Body[]>();
  const add = (name: string, body: Body) => found.set(name, [...(found.get(name) ?? []), body]);
  const visit = (node: ts.Node) => {
    if (ts.isFunctionDeclaration(node) && node.name && node.body) add(node.name.text, node.body);
    if (ts.isVariableDeclaration(node) && ts.isIdentifier(node.name) && node.initializer) {
      let value: ts.Expression = node.initializer;
      if (ts.isCallExpression(value) && ts.isIdentifier(value.expression) && value.expression.text === "useCallback" && value.arguments[0]) {
        value = value.arguments[0];
      }
      if (ts.isArrowFunction(value) || ts.isFunctionExpression(value)) add(node.name.text, value.body);
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

// The identifier a call's callee starts from (`settingsApi` of `settingsApi.read(…)`).
function calleeRoot(expression: ts.Expression): string | null {
  let node: ts.Expression = expression;
  while (ts.isPropertyAccessExpression(node) || ts.isElementAccessExpression(node) || ts.isCallExpression(node)) node = node.expression;
  return ts.isIdentifier(node) ? node.text : null;
}

const callsApi = (node: ts.Node, api: Set<string>): boolean =>
  (ts.isCallExpression(node) && api.has(calleeRoot(node.expression) ?? "")) || (ts.forEachChild(node, (child) => callsApi(child, api) || undefined) ?? false);

// The awaited or then-taken expression, when the node takes an answer.
function takenAnswer(node: ts.Node): ts.Node | null {
  if (ts.isAwaitExpression(node)) return node.expression;
  if (ts.isCallExpression(node) && ts.isPropertyAccessExpression(node.expression) && node.expression.name.text === "then") {
    return node.expression.expression;
  }
  return null;
}

// Whether the code takes the answer of an api call itself, or calls a function of the file
// that does.
function resolvesApiRead(node: ts.Node, api: Set<string>, functions: Map<string, Body[]>, seen: Set<Body>): boolean {
  const taken = takenAnswer(node);
  if (taken && callsApi(taken, api)) return true;
  const called = ts.isCallExpression(node) && ts.isIdentifier(node.expression) ? node.expression.text : null;
  const bodies = (called && functions.get(called)) || [];
  for (const body of bodies) {
    if (seen.has(body)) continue;
    seen.add(body);
    if (resolvesApiRead(body, api, functions, seen)) return true;
  }
  return ts.forEachChild(node, (child) => resolvesApiRead(child, api, functions, seen) || undefined) ?? false;
}

const effectHooks = new Set(["useEffect", "useLayoutEffect"]);

// The effects of a page file that resolve an api read themselves, as "file:line": a read there
// has no guard against a late answer and is not read again when its domain changes, which
// useDomainQuery (and useLatestRequest, for a request handed to it) does for every view.
export function effectsResolvingReads(srcDir: string): string[] {
  const root = dirname(srcDir);
  return pageFilesOf(srcDir).flatMap((file) => {
    const source = ts.createSourceFile(file, readFileSync(file, "utf8"), ts.ScriptTarget.Latest, true);
    const api = readerNames(root, file, source);
    if (api.size === 0) return [];
    const functions = localFunctions(source);
    const found: string[] = [];
    const visit = (node: ts.Node) => {
      if (ts.isCallExpression(node) && ts.isIdentifier(node.expression) && effectHooks.has(node.expression.text)) {
        const effect = node.arguments[0];
        const body = effect && ts.isIdentifier(effect) ? (functions.get(effect.text) ?? []) : effect ? [effect] : [];
        if (body.some((part) => resolvesApiRead(part, api, functions, new Set()))) {
          const { line } = source.getLineAndCharacterOfPosition(node.getStart(source));
          found.push(`${relative(srcDir, file)}:${line + 1}`);
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(source);
    return found;
  });
}
