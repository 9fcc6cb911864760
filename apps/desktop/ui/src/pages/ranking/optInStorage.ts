// Whether the user already answered the invitation; storage that cannot be read counts as
// answered, so the question never comes back on every visit.
const key = "mirevast.ranking-optin-asked";

export function invitationAnswered(): boolean {
  try {
    return window.localStorage.getItem(key) === "1";
  } catch {
    return true;
  }
}

export function rememberInvitationAnswered(): void {
  try {
    window.localStorage.setItem(key, "1");
  } catch {
    // Nothing to keep it in; the next visit counts it as answered anyway.
  }
}
