// Dashes as Russian typesetting sets them, in Windows-1251 text.
#pragma once

#include <string>

namespace kestro {

// Turns a hyphen or an en dash that stands alone between spaces inside a sentence into an
// em dash: "Москва - столица" becomes "Москва — столица". A dash that opens a turn of
// dialogue stays as the text has it, whether it starts the line (style tags may stand
// before it) or follows a word that ends a sentence ("- Ты где? - Дома."); so does a dash
// joined to a neighbour ("1941–1945", "кто-то"). A dash at the end of the line after a word
// ("А мой отец -", the next words on the next line) is one between words. True when a byte
// changed.
bool TypesetDashes(std::string& s);

}  // namespace kestro
