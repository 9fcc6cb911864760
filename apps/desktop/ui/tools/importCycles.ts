import { dirname, relative } from "node:path";
import { resolvedFile, sourceFilesOf, specifiersOf, targetOf } from "./sourceModules";

// Files that import each other, however far round: a loop makes the bundler's chunks and the
// order modules start in depend on who is imported first, and a reader cannot take one file
// without the others. Type imports and lazy imports count: they tie the files as tightly.

function importGraph(srcDir: string): Map<string, string[]> {
  const root = dirname(srcDir);
  const files = sourceFilesOf(srcDir);
  const sources = new Set(files);
  const graph = new Map<string, string[]>();
  for (const file of files) {
    const targets = specifiersOf(file)
      .map((specifier) => targetOf(root, file, specifier))
      .map((target) => target && resolvedFile(target))
      .filter((target): target is string => target !== null && sources.has(target));
    graph.set(file, [...new Set(targets)]);
  }
  return graph;
}

// The graph's strongly connected groups (Tarjan's walk), each a set of files every one of which
// reaches every other.
function connectedGroups(graph: Map<string, string[]>): string[][] {
  const index = new Map<string, number>();
  const lowest = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const groups: string[][] = [];
  const visit = (file: string) => {
    index.set(file, index.size);
    lowest.set(file, index.get(file)!);
    stack.push(file);
    onStack.add(file);
    for (const next of graph.get(file) ?? []) {
      if (!index.has(next)) {
        visit(next);
        lowest.set(file, Math.min(lowest.get(file)!, lowest.get(next)!));
      } else if (onStack.has(next)) {
        lowest.set(file, Math.min(lowest.get(file)!, index.get(next)!));
      }
    }
    if (lowest.get(file) !== index.get(file)) return;
    const group: string[] = [];
    let member: string;
    do {
      member = stack.pop()!;
      onStack.delete(member);
      group.push(member);
    } while (member !== file);
    groups.push(group);
  };
  for (const file of graph.keys()) if (!index.has(file)) visit(file);
  return groups;
}

// Each loop as the sorted files in it, relative to `srcDir` (the front end's src folder); a file
// importing itself is a loop of one.
export function importCycles(srcDir: string): string[][] {
  const graph = importGraph(srcDir);
  return connectedGroups(graph)
    .filter((group) => group.length > 1 || graph.get(group[0]!)!.includes(group[0]!))
    .map((group) => group.map((file) => relative(srcDir, file)).sort())
    .sort((a, b) => a[0]!.localeCompare(b[0]!));
}
