import { Suspense, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { ErrorBoundary } from "./errors/ErrorBoundary";
import { reportClientError } from "./errors/reportClientError";

// A page that fails to load or to render takes down only its own area.
export function RouteFrame({ label, children }: { label: string; children: ReactNode }) {
  const navigate = useNavigate();
  return (
    <ErrorBoundary scope="module" label={label} onGoHome={() => navigate("/")} onError={reportClientError}>
      <Suspense fallback={null}>{children}</Suspense>
    </ErrorBoundary>
  );
}
