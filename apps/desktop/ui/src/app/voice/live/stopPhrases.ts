// What the user can say to make the assistant stop talking in live voice, German and English,
// with a few filler words allowed around it ("Bitte, hör auf!").

const stopPhrases = new Set([
  "hör auf",
  "hör auf zu reden",
  "stopp",
  "stop",
  "sei still",
  "ruhe",
  "halt",
  "halt den mund",
  "du kannst aufhören",
  "nicht weiterreden",
  "rede nicht weiter",
  "genug",
  "okay reicht",
  "das reicht",
  "sei ruhig",
  "stop talking",
  "be quiet",
  "quiet",
  "shut up",
  "that's enough",
  "thats enough",
  "enough",
  "you can stop",
  "don't keep talking",
  "dont keep talking",
]);

const fillerWords = new Set(["bitte", "also", "please", "just", "mirevast"]);

const punctuation = /[.,!?;:\u201e"'\u2019]/g;

export function isStopPhrase(text: string): boolean {
  const cleaned = text.toLowerCase().replace(punctuation, "").replace(/\s+/g, " ").trim();
  if (cleaned === "") return false;
  const words = cleaned.split(" ");
  const meant = words.filter((word) => !fillerWords.has(word));
  return stopPhrases.has((meant.length > 0 ? meant : words).join(" "));
}
