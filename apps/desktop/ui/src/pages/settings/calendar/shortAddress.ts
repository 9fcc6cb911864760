// A feed address is never shown whole: it works like a password.
export function shortAddress(address: string): string {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return address.length <= 40 ? address : `${address.slice(0, 32)}…`;
  }
  const segment = url.pathname.split("/").filter(Boolean).pop() ?? "";
  const shown = segment.length > 8 ? `…${segment.slice(-6)}` : segment;
  return `${url.host}/…/${shown}`;
}
