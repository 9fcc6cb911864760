import type { ReactNode } from "react";

interface Props {
  icon?: ReactNode;
  title: string;
  body?: string;
  action?: ReactNode;
}

export function EmptyState({ icon, title, body, action }: Props) {
  return (
    <div className="mv-empty">
      {icon && <span className="mv-empty__icon">{icon}</span>}
      <p className="mv-empty__title">{title}</p>
      {body && <p className="mv-empty__body">{body}</p>}
      {action}
    </div>
  );
}
