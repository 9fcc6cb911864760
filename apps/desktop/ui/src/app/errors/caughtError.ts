import { redactErrorText } from "./redactErrorText";

const keptStackLines = 24;

export interface CaughtError {
  message: string;
  stack: string;
}

function asError(thrown: unknown): Error {
  return thrown instanceof Error ? thrown : new Error(String(thrown));
}

// What a boundary keeps of an error: its redacted headline and the first lines of its stack
// followed by the component stack.
export function describeCaughtError(thrown: unknown, componentStack?: string | null): CaughtError {
  const error = asError(thrown);
  const headline = `${error.name}: ${error.message}`;
  const combined = `${error.stack || headline}\n${componentStack ?? ""}`;
  return {
    message: redactErrorText(headline),
    stack: redactErrorText(combined.split("\n").slice(0, keptStackLines).join("\n")),
  };
}
