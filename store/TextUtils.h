#pragma once

#include <QString>

#include <functional>
#include <optional>

// The text and path routines shared by every window. Positions and lengths count
// characters; only the space (code 32) counts as a blank. None of them fails: every
// input, the empty text included, has a result.

QString QuitarBlancos(const QString& text);
QString QuitarBlancosDerecha(const QString& text);
QString CompactarBlancos(const QString& text);

// Tokens first to first+count-1 (counted from 1) joined by the separator.
QString ExtraerToken(const QString& text, const QString& separator, int first, int count);

// Every occurrence of searched (case included) replaced; replacements are not rescanned.
QString Reemplazar(const QString& text, const QString& searched, const QString& replacement);

// Whole number of the text without its dots and surrounding spaces; 0 when no number.
int TextoANumero(const QString& text);

// The value right-aligned in width characters, cut to width, spaces turned into "0".
QString RellenarCeros(int value, int width);

QString RepetirTexto(const QString& text, int count);

// Upper case the Spanish way: accented vowels, ñ, ç and a to z; nothing else changes.
QString MayusculasEsp(const QString& text);

// The folder part of a path, without its trailing separator; empty without one.
QString CarpetaDe(const QString& path, bool upper);

// The display name made from a path or address when no title is given.
QString NombreFichero(const QString& path);

// The path, or its last part between parentheses.
QString QuitarBarrasPath(const QString& path);

// The text cut to at most width characters (code points, as the engine counts them) without
// splitting one: a character written with two UTF-16 units, or a letter with its combining
// marks, is kept whole or left out whole.
QString cutToCharacters(const QString& text, qsizetype width);

// A text raised as titles are stored and searched: every letter a capital (ß as SS), in
// Unicode's composed form, so that "É" typed as one character or as "E" and its accent is
// the same text.
QString raisedText(const QString& text);

// Every letter a capital without changing the text's length, as a box raises what is typed
// (ß stays ß): the cursor stays where the user put it.
QString raisedInPlace(const QString& text);

// The value of an environment variable, when defined.
using Variables = std::function<std::optional<QString>(const QString& name)>;

// The address with its first %VARIABLE% replaced by the variable's value, as links are opened;
// a variable that is not defined (or the percent escapes of a web address) stays as written.
QString expandFirstVariable(const QString& address, const Variables& variables);

// Text in the Windows-1252 code page, the code page of Spanish Windows.
QString DecodeWindows1252(QByteArrayView bytes);

// A file name or path to show: the bytes of a name that is not UTF-8 (kept as
// LocalFiles::fromNative keeps them) read as Windows-1252, as old Spanish disks wrote them.
QString readableName(const QString& path);
