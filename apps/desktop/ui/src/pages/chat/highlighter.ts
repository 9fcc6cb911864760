import type { HighlighterCore } from "shiki/core";

// Code in answers is highlighted by TextMate grammars on the browser's own regular expressions
// (no WebAssembly). The highlighter and its sixteen grammars load on the first code block, once.

const aliases: Record<string, string> = {
  ts: "typescript",
  typescript: "typescript",
  tsx: "tsx",
  js: "javascript",
  javascript: "javascript",
  mjs: "javascript",
  cjs: "javascript",
  jsx: "jsx",
  json: "json",
  json5: "json",
  jsonc: "json",
  rs: "rust",
  rust: "rust",
  py: "python",
  python: "python",
  sql: "sql",
  sh: "bash",
  shell: "bash",
  bash: "bash",
  zsh: "bash",
  console: "bash",
  ps1: "powershell",
  pwsh: "powershell",
  powershell: "powershell",
  html: "html",
  xml: "html",
  svg: "html",
  css: "css",
  scss: "css",
  yaml: "yaml",
  yml: "yaml",
  toml: "toml",
  md: "markdown",
  markdown: "markdown",
  diff: "diff",
  patch: "diff",
};

export const highlightTheme = "github-dark-default";

export const highlightedLanguage = (name: string): string | null => aliases[name.toLowerCase()] ?? null;

let loading: Promise<HighlighterCore> | null = null;

export function loadHighlighter(): Promise<HighlighterCore> {
  loading ??= (async () => {
    const [{ createHighlighterCore }, { createJavaScriptRegexEngine }] = await Promise.all([
      import("shiki/core"),
      import("shiki/engine/javascript"),
    ]);
    return createHighlighterCore({
      themes: [import("shiki/themes/github-dark-default.mjs")],
      langs: [
        import("shiki/langs/typescript.mjs"),
        import("shiki/langs/tsx.mjs"),
        import("shiki/langs/javascript.mjs"),
        import("shiki/langs/jsx.mjs"),
        import("shiki/langs/json.mjs"),
        import("shiki/langs/rust.mjs"),
        import("shiki/langs/python.mjs"),
        import("shiki/langs/sql.mjs"),
        import("shiki/langs/bash.mjs"),
        import("shiki/langs/powershell.mjs"),
        import("shiki/langs/html.mjs"),
        import("shiki/langs/css.mjs"),
        import("shiki/langs/yaml.mjs"),
        import("shiki/langs/toml.mjs"),
        import("shiki/langs/markdown.mjs"),
        import("shiki/langs/diff.mjs"),
      ],
      engine: createJavaScriptRegexEngine(),
    });
  })();
  // A failed load may be tried again by a later block.
  loading.catch(() => (loading = null));
  return loading;
}
