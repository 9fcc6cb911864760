import { describe, expect, it } from "vitest";
import { splitSpeakableSentences } from "./speakablePieces";

describe("splitting an answer for speech", () => {
  it.each([
    ["two short sentences", "Ja. Gern! Und", false, ["Ja.", "Gern!"], " Und"],
    ["an abbreviation before a word", "Das geht z. B. morgen. Danach", false, ["Das geht z. B. morgen."], " Danach"],
    ["a decimal number", "Es sind 3.5 Stunden. ", false, ["Es sind 3.5 Stunden."], " "],
    ["a mark followed by a letter", "Siehe mirevast.de oder", false, [], "Siehe mirevast.de oder"],
    ["a line break", "Punkt eins\n\nPunkt zwei", false, ["Punkt eins"], "Punkt zwei"],
    ["a mark at the very end, still open", "Es sind 3.", false, [], "Es sind 3."],
    ["a long first piece without a mark", "Das ist ein erster Satz ohne jedes Satzende ab", true, ["Das ist ein erster Satz ohne jedes Satzende"], "ab"],
    ["the same text later in a turn", "Das ist ein erster Satz ohne jedes Satzende ab", false, [], "Das ist ein erster Satz ohne jedes Satzende ab"],
  ])("%s", (_name, text, first, pieces, rest) => {
    expect(splitSpeakableSentences(text, first)).toEqual({ pieces, rest });
  });
});
