import { memo, useEffect, useState, type ReactNode } from "react";
import { highlightedLanguage, highlightTheme, loadHighlighter } from "./highlighter";

const languageClass = /(?:^|\s)language-([A-Za-z0-9_+-]+)/;

export const codeLanguageOf = (className: string | undefined) => languageClass.exec(className ?? "")?.[1] ?? null;

function HighlightedBlock({ code, language }: { code: string; language: string | null }) {
  const grammar = language && highlightedLanguage(language);
  const [html, setHtml] = useState<string | null>(null);
  useEffect(() => {
    if (!grammar) return;
    let mounted = true;
    loadHighlighter().then(
      (highlighter) => mounted && setHtml(highlighter.codeToHtml(code, { lang: grammar, theme: highlightTheme })),
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, [code, grammar]);
  // The highlighter escapes the code itself; until it is there, or for other languages, plain text.
  if (html) return <div className="mv-code" data-language={grammar ?? undefined} dangerouslySetInnerHTML={{ __html: html }} />;
  return (
    <pre className="mv-code mv-code--plain">
      <code>{code}</code>
    </pre>
  );
}

const Block = memo(HighlightedBlock);

// A code element of the Markdown: with a language class it is a block, else inline code.
export function CodeBlock({ className, children }: { className?: string; children?: ReactNode }) {
  const language = codeLanguageOf(className);
  if (language === null) return <code className="mv-inline-code">{children}</code>;
  return <Block code={String(children ?? "").replace(/\n$/, "")} language={language} />;
}
