// While the view is hidden or minimised, every animation of the page stands still: the
// stylesheet pauses them under this attribute of the root element, and they go on from where
// they stood once the view shows again.
export const pageHiddenAttribute = "data-page-hidden";

export function followPageVisibility(doc: Document = document): () => void {
  const apply = () => doc.documentElement.toggleAttribute(pageHiddenAttribute, doc.visibilityState === "hidden");
  apply();
  doc.addEventListener("visibilitychange", apply);
  return () => doc.removeEventListener("visibilitychange", apply);
}
