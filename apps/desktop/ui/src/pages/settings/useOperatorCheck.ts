import { useEffect, useState } from "react";
import { useAccountEpoch } from "../../refresh/domainStore";
import { settingsApi } from "./api";

// Whether the signed-in account is an operator of the hosted service: null until answered; a
// failure counts as no. Asked again when the account changes (a sign-in on the cloud card).
export function useOperatorCheck(): boolean | null {
  const epoch = useAccountEpoch();
  const [operator, setOperator] = useState<boolean | null>(null);
  useEffect(() => {
    let live = true;
    settingsApi.isMirevastAdmin().then(
      (answer) => live && setOperator(answer === true),
      () => live && setOperator(false),
    );
    return () => {
      live = false;
    };
  }, [epoch]);
  return operator;
}
