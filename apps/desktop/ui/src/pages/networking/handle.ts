// A platform user name as the page shows it: with exactly one "@", however it was stored (leads
// and connections kept before the back end dropped a typed "@" may still hold one).
export const shownHandle = (name: string) => `@${name.replace(/^@+/, "")}`;
