// Every unit test reads the program's texts in German, as the program starts.
import { initTexts } from "../texts/i18n";

initTexts();
