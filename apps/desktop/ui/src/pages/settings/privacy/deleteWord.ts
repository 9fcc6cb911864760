export const deleteWord = "LÖSCHEN";

// The final delete button waits for the word, in any case and with blanks around it.
export const isDeleteWordTyped = (typed: string) => typed.trim().toUpperCase() === deleteWord;
