// Raw HTML in an answer is shown as the text it is: the Markdown tree's html nodes become text
// nodes before anything renders them.

interface TreeNode {
  type: string;
  value?: string;
  children?: TreeNode[];
}

function turnHtmlIntoText(node: TreeNode): void {
  if (node.type === "html") node.type = "text";
  node.children?.forEach(turnHtmlIntoText);
}

export const remarkHtmlAsText = () => (tree: TreeNode) => turnHtmlIntoText(tree);
