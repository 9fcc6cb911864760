import type { DiamondLink, DiamondNode } from "./brainDiamondLayout";

// How strongly each point and line of the brain view is drawn: a focused point (the selected
// one, else the hovered one) with its neighbours stands out; without one, the search's hits do.

export interface Focus {
  index: number | null;
  // Per node whether the search holds it; null without a search.
  highlighted: boolean[] | null;
}

const strong = 1.9;
const faint = 0.14;
const dimmed = 0.55;
const faintLink = 0.08;
const focusedLink = 2.2;

// `ends` holds two node indices per link.
export function emphasisOf(nodes: readonly DiamondNode[], ends: Int32Array, focus: Focus, out: Float32Array): Float32Array {
  const normal = (i: number) => (nodes[i].dim ? dimmed : 1);
  if (focus.index !== null) {
    out.fill(faint);
    for (let k = 0; k < ends.length; k += 2) {
      if (ends[k] === focus.index) out[ends[k + 1]] = normal(ends[k + 1]);
      if (ends[k + 1] === focus.index) out[ends[k]] = normal(ends[k]);
    }
    out[focus.index] = strong;
  } else if (focus.highlighted !== null) {
    focus.highlighted.forEach((hit, i) => (out[i] = hit ? strong : faint));
  } else {
    nodes.forEach((_, i) => (out[i] = normal(i)));
  }
  return out;
}

// Two values per link, one for each of its ends.
export function linkOpacity(
  kinds: readonly DiamondLink["kind"][],
  ends: Int32Array,
  focus: Focus,
  maturity: number,
  out: Float32Array,
): Float32Array {
  kinds.forEach((kind, k) => {
    const [a, b] = [ends[2 * k], ends[2 * k + 1]];
    const base = kind === "relation" ? 1 - 0.35 * maturity : 0.55 * (1 - 0.8 * maturity);
    let value = base;
    if (focus.index !== null) value = a === focus.index || b === focus.index ? focusedLink : faintLink;
    else if (focus.highlighted !== null && !(focus.highlighted[a] && focus.highlighted[b])) value = faintLink;
    out[2 * k] = value;
    out[2 * k + 1] = value;
  });
  return out;
}

// Hub labels fade out as the diamond forms; a selected or hovered hub keeps its own.
export function hubLabelOpacity(maturity: number, focused: boolean): number {
  return focused ? 1 : Math.min(1, Math.max(0, 1 - (maturity - 0.25) / 0.3));
}
