// Addresses in the assistant's Markdown: relative ones and a few harmless schemes are kept, every
// other address (javascript:, data:, file: …) becomes empty, so a link can never run code.

const allowedSchemes = /^(https?|ircs?|mailto|xmpp)$/i;

export function safeUrl(url: string): string {
  const colon = url.indexOf(":");
  if (colon === -1) return url;
  const firstDelimiter = url.search(/[/?#]/);
  if (firstDelimiter !== -1 && firstDelimiter < colon) return url;
  return allowedSchemes.test(url.slice(0, colon)) ? url : "";
}
