const tokenKey = "mirevast.serve-token";
const tokenAddress = /^#token=([0-9A-Za-z]+)$/;

// The serve address carries the bridge token as "#token=…": keep it for this run and take it
// out of the visible address, where the router expects a page path.
function takeTokenFromAddress(): string | null {
  const match = tokenAddress.exec(window.location.hash);
  if (!match) return null;
  try {
    sessionStorage.setItem(tokenKey, match[1]);
  } catch {
    // Without session storage a reload needs the address with the token again.
  }
  window.history.replaceState(null, "", window.location.pathname + window.location.search);
  return match[1];
}

export function takeServeToken(): string | null {
  const fromAddress = takeTokenFromAddress();
  if (fromAddress) return fromAddress;
  try {
    return sessionStorage.getItem(tokenKey);
  } catch {
    return null;
  }
}

// After a restart the user pastes the new address into the open tab: the same page stays, so
// the token must be taken from that navigation too. Registered before the router, so the
// router already reads the cleaned address on the same navigation.
export function followServeToken(onToken: (token: string) => void): void {
  const take = () => {
    const token = takeTokenFromAddress();
    if (token) onToken(token);
  };
  window.addEventListener("popstate", take);
  window.addEventListener("hashchange", take);
}
