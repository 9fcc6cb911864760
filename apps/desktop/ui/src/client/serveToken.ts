const tokenKey = "mirevast.serve-token";

// The serve address carries the bridge token as "#token=…": keep it for this run and take it
// out of the visible address, where the router expects a page path.
export function takeServeToken(): string | null {
  const match = /^#token=([0-9A-Za-z]+)$/.exec(window.location.hash);
  if (match) {
    try {
      sessionStorage.setItem(tokenKey, match[1]);
    } catch {
      // Without session storage a reload needs the address with the token again.
    }
    window.history.replaceState(null, "", window.location.pathname + window.location.search);
    return match[1];
  }
  try {
    return sessionStorage.getItem(tokenKey);
  } catch {
    return null;
  }
}
