import { Component, Fragment, type ErrorInfo, type ReactNode } from "react";
import { describeCaughtError, type CaughtError } from "./caughtError";
import type { ClientErrorReport } from "./reportClientError";
import { ErrorView, type ErrorScope } from "./ErrorView";

interface Props {
  scope?: ErrorScope;
  label?: string;
  onGoHome?: () => void;
  onError?: (report: ClientErrorReport) => void;
  children: ReactNode;
}

interface State {
  failed: boolean;
  caught: CaughtError | null;
  resets: number;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { failed: false, caught: null, resets: 0 };

  static getDerivedStateFromError(): Partial<State> {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    const caught = describeCaughtError(error, info.componentStack);
    this.setState({ caught });
    this.props.onError?.({ ...caught, label: this.props.label ?? null });
  }

  // A new key mounts the wrapped tree afresh instead of reusing what failed.
  private retry = () => this.setState((s) => ({ failed: false, caught: null, resets: s.resets + 1 }));

  private goHome = () => {
    this.retry();
    this.props.onGoHome?.();
  };

  render(): ReactNode {
    const { scope = "module", label, onGoHome, children } = this.props;
    if (!this.state.failed) return <Fragment key={this.state.resets}>{children}</Fragment>;
    return (
      <ErrorView
        scope={scope}
        label={label}
        caught={this.state.caught}
        onRetry={this.retry}
        onGoHome={onGoHome ? this.goHome : undefined}
      />
    );
  }
}
