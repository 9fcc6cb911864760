import { memo } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { CodeBlock } from "./CodeBlock";
import { remarkHtmlAsText } from "./htmlAsText";
import { safeUrl } from "./safeUrl";

const components: Components = {
  // The code element decides between block and inline code; the block draws its own frame.
  pre: ({ children }) => <>{children}</>,
  code: ({ className, children }) => <CodeBlock className={className}>{children}</CodeBlock>,
  a: ({ href, children }) => (
    <a href={href} target="_blank" rel="noreferrer noopener">
      {children}
    </a>
  ),
};

const plugins = [remarkGfm, remarkHtmlAsText];

// Markdown with the GitHub extensions; raw HTML stays text and unsafe addresses are emptied.
export const MessageMarkdown = memo(function MessageMarkdown({ content }: { content: string }) {
  return (
    <Markdown remarkPlugins={plugins} components={components} urlTransform={safeUrl}>
      {content}
    </Markdown>
  );
});
