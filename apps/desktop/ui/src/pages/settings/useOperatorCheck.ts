import { useMirevastAdmin } from "./api";

// Whether the signed-in account is an operator of the hosted service: null until answered; a
// failure counts as no. Asked again when the account changes (a sign-in on the cloud card).
export function useOperatorCheck(): boolean | null {
  const { data, error, loading } = useMirevastAdmin();
  if (loading) return null;
  return error === null && data === true;
}
