// Cuts a streaming answer into pieces that can be spoken while the rest still arrives: at line
// breaks and at sentence ends, never inside a number, an abbreviation or an address, and, when
// no sentence ends for long, at a blank (sooner for the first piece, so speech starts early).

const firstPieceLimit = 42;
const laterPieceLimit = 200;

const isWordCharacter = (ch: string | undefined) =>
  ch !== undefined && /^[A-Za-z0-9\u00c0-\u00ff]$/.test(ch) && ch !== "\u00d7" && ch !== "\u00f7";
const isDigit = (ch: string | undefined) => ch !== undefined && ch >= "0" && ch <= "9";

// A full stop after a word of at most one character ("z. B.") ends nothing.
function followsShortWord(text: string, mark: number, pieceStart: number): boolean {
  let wordStart = mark;
  while (wordStart > pieceStart && text[wordStart - 1] !== " " && text[wordStart - 1] !== ".") wordStart -= 1;
  return mark - wordStart <= 1;
}

function endsPiece(text: string, at: number, pieceStart: number): boolean {
  const mark = text[at];
  const next = text[at + 1];
  if (isWordCharacter(next)) return false;
  if (mark === "." && isDigit(text[at - 1]) && isDigit(next)) return false;
  return mark !== "." || !followsShortWord(text, at, pieceStart);
}

export function splitSpeakableSentences(text: string, firstPiece: boolean): { pieces: string[]; rest: string } {
  const pieces: string[] = [];
  const take = (piece: string) => {
    const trimmed = piece.trim();
    if (trimmed !== "") pieces.push(trimmed);
  };
  let start = 0;
  for (let at = 0; at < text.length; at += 1) {
    const ch = text[at];
    if (ch === "\n") {
      take(text.slice(start, at));
      start = at + 1;
    } else if (ch === "." || ch === "!" || ch === "?") {
      // A mark at the very end cannot be judged yet: the next token may continue a number or
      // an address ("3." then "5").
      if (at === text.length - 1) break;
      if (endsPiece(text, at, start)) {
        take(text.slice(start, at + 1));
        start = at + 1;
      }
    }
  }
  let rest = text.slice(start);
  if (pieces.length === 0 && rest.length > (firstPiece ? firstPieceLimit : laterPieceLimit)) {
    const cut = Math.max(rest.lastIndexOf(", "), rest.lastIndexOf(" "));
    if (cut > 0) {
      take(rest.slice(0, cut));
      rest = rest.slice(cut + 1);
    }
  }
  return { pieces, rest };
}
