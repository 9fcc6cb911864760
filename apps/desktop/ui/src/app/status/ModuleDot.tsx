import { moduleColours, type ModuleAccent } from "../../components/moduleColours";

export function ModuleDot({ accent }: { accent?: ModuleAccent }) {
  if (!accent) return null;
  return <span className="mv-module-dot" style={{ background: moduleColours[accent].primary }} aria-hidden="true" />;
}
