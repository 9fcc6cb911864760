import type { ReactNode } from "react";
import { classNames } from "./classNames";

interface Props {
  title: string;
  hint?: string;
  action?: ReactNode;
  span?: "half" | "full";
  children: ReactNode;
}

export function ModuleSection({ title, hint, action, span = "half", children }: Props) {
  return (
    <section className={classNames("mv-module-section", span === "full" && "mv-module-section--full")}>
      <header className="mv-module-section__head">
        <div>
          <h3 className="mv-section-title">{title}</h3>
          {hint && <p className="mv-module-section__hint">{hint}</p>}
        </div>
        {action}
      </header>
      {children}
    </section>
  );
}
