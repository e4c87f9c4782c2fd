/*
 * Pins down the text helpers by example: trimming, field extraction, replacing, number parsing and
 * zero padding, repetition, raising to capitals, folder and display names, the 1252 decoder, and
 * cutting to whole characters. Each expectation gives one input and its exact output, edge cases
 * included.
 */
#include "store/TextUtils.h"
#include "TestText.h"

#include <gtest/gtest.h>

// Only the space character is trimmed or collapsed: tabs and newlines stay, and a text made only
// of spaces becomes empty.
TEST(TextUtils, TrimmingTouchesOnlySpaces)
{
    EXPECT_EQ(QuitarBlancos(s(u"  a b  ")), s(u"a b"));
    EXPECT_EQ(QuitarBlancos(s(u"    ")), QString());
    EXPECT_EQ(QuitarBlancos(s(u"\ta\n")), s(u"\ta\n"));
    EXPECT_EQ(QuitarBlancosDerecha(s(u"  a  ")), s(u"  a"));
    EXPECT_EQ(CompactarBlancos(s(u"  a   b  c ")), s(u"a b c"));
    EXPECT_EQ(CompactarBlancos(QString()), QString());
}

// Fields count from 1, and the last argument says how many to take. With a non-space separator a
// field keeps its own spaces, except that a text with no separator loses its trailing ones, and
// adjacent separators make an empty field. With a space separator, runs of spaces count as one. A
// field past the end gives empty.
TEST(TextUtils, ExtraerTokenReadsGroupCodesAndVariableNames)
{
    EXPECT_EQ(ExtraerToken(s(u"WEB-Páginas web"), s(u"-"), 1, 1), s(u"WEB"));
    EXPECT_EQ(ExtraerToken(s(u"WEB -Páginas web"), s(u"-"), 1, 1), s(u"WEB "));
    EXPECT_EQ(ExtraerToken(s(u"SIN GUION  "), s(u"-"), 1, 1), s(u"SIN GUION"));
    EXPECT_EQ(ExtraerToken(s(u"%APPDATA%\\Datos"), s(u"%"), 2, 1), s(u"APPDATA"));
    EXPECT_EQ(ExtraerToken(s(u"C:\\100%cierto"), s(u"%"), 2, 1), s(u"cierto"));
    EXPECT_EQ(ExtraerToken(s(u"a-b"), s(u"-"), 3, 1), QString());
    EXPECT_EQ(ExtraerToken(QString(), s(u"-"), 1, 1), QString());
    EXPECT_EQ(ExtraerToken(s(u"a--c"), s(u"-"), 2, 1), QString());
    EXPECT_EQ(ExtraerToken(s(u"a--c"), s(u"-"), 3, 1), s(u"c"));
    EXPECT_EQ(ExtraerToken(s(u"  uno   dos tres "), s(u" "), 2, 2), s(u"dos tres"));
    // Leading spaces stay when the separator is not a space.
    EXPECT_EQ(ExtraerToken(s(u"  A-B"), s(u"-"), 1, 1), s(u"  A"));
}

// Replacement is case-sensitive and scans the original text once, so a replacement containing the
// pattern is not replaced again. An empty pattern leaves the text alone.
TEST(TextUtils, ReemplazarReplacesEveryOccurrenceOnce)
{
    EXPECT_EQ(Reemplazar(s(u"C:\\Program Files (x86)\\App\\app.exe"), s(u" (x86)"), QString()),
        s(u"C:\\Program Files\\App\\app.exe"));
    EXPECT_EQ(Reemplazar(s(u"aaa"), s(u"a"), s(u"aa")), s(u"aaaaaa"));
    EXPECT_EQ(Reemplazar(s(u"Abc abc"), s(u"abc"), s(u"x")), s(u"Abc x"));
    EXPECT_EQ(Reemplazar(s(u"abc"), QString(), s(u"x")), s(u"abc"));
}

// TextoANumero trims spaces, drops dots and accepts one sign. It returns 0 for anything else, a
// tab included, and for values outside the 32-bit range. RellenarCeros pads on the left to the
// width and keeps only the first digits of a longer number; a minus sign counts as one character,
// so -5 becomes 0-5.
TEST(TextUtils, PriorityNormalisation)
{
    EXPECT_EQ(TextoANumero(s(u"  12  ")), 12);
    EXPECT_EQ(TextoANumero(s(u"1.000")), 1000);
    EXPECT_EQ(TextoANumero(QString()), 0);
    EXPECT_EQ(TextoANumero(s(u"12a")), 0);
    EXPECT_EQ(TextoANumero(s(u"-7")), -7);
    EXPECT_EQ(TextoANumero(s(u"+7")), 7);
    EXPECT_EQ(TextoANumero(s(u"+")), 0);
    EXPECT_EQ(TextoANumero(s(u"\t5")), 0);
    EXPECT_EQ(TextoANumero(s(u"2147483647")), 2147483647);
    EXPECT_EQ(TextoANumero(s(u"2147483648")), 0);
    EXPECT_EQ(TextoANumero(s(u"-2147483648")), -2147483647 - 1);
    EXPECT_EQ(TextoANumero(s(u"99999999999999999999")), 0);

    EXPECT_EQ(RellenarCeros(7, 3), s(u"007"));
    EXPECT_EQ(RellenarCeros(0, 3), s(u"000"));
    EXPECT_EQ(RellenarCeros(45, 3), s(u"045"));
    EXPECT_EQ(RellenarCeros(1234, 3), s(u"123"));
    EXPECT_EQ(RellenarCeros(-5, 3), s(u"0-5"));
    EXPECT_EQ(RellenarCeros(TextoANumero(s(u"12.5")), 3), s(u"125"));
}

// A count of zero or below gives an empty text.
TEST(TextUtils, RepetirTexto)
{
    EXPECT_EQ(RepetirTexto(s(u"ab"), 3), s(u"ababab"));
    EXPECT_EQ(RepetirTexto(s(u"ab"), 0), QString());
    EXPECT_EQ(RepetirTexto(s(u"ab"), -2), QString());
}

// Besides the ASCII letters, only ñ, the acute and grave vowels and ç are raised; ü, â, ä and ß
// keep their case.
TEST(TextUtils, MayusculasEspRaisesOnlyItsListOfLetters)
{
    EXPECT_EQ(MayusculasEsp(s(u"piñón güero")), s(u"PIÑÓN GüERO"));
    EXPECT_EQ(MayusculasEsp(s(u"áéíóú àèìòù ç")), s(u"ÁÉÍÓÚ ÀÈÌÒÙ Ç"));
    EXPECT_EQ(MayusculasEsp(s(u"âäß 1ñ")), s(u"âäß 1Ñ"));
}

// raisedInPlace never changes the length: ß and a combining accent stay as they are, while a
// letter outside the basic plane is still raised. raisedText gives the stored form with full
// mappings and composed accents, so ß becomes SS and e plus an accent becomes É.
TEST(TextUtils, RaisingKeepsWhatWasTypedOrGivesOneFormToStore)
{
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> cases[] {
        {u"straße", u"STRAßE", u"STRASSE"},
        {u"cafe\u0301", u"CAFE\u0301", u"CAFÉ"},
        {u"piñón 𐐨", u"PIÑÓN 𐐀", u"PIÑÓN 𐐀"},
    };
    for (const auto& [typed, inPlace, stored] : cases) {
        const QString text = QString::fromUtf16(typed);
        EXPECT_EQ(raisedInPlace(text), QString::fromUtf16(inPlace));
        EXPECT_EQ(raisedInPlace(text).size(), text.size());
        EXPECT_EQ(raisedText(text), QString::fromUtf16(stored));
    }
}

// The flag raises the folder part, letters beyond ASCII included; a bare name has no folder and
// gives empty.
TEST(TextUtils, CarpetaDe)
{
    EXPECT_EQ(CarpetaDe(s(u"C:\\Datos\\enlaces.txt"), true), s(u"C:\\DATOS"));
    EXPECT_EQ(CarpetaDe(s(u"C:\\Datos\\enlaces.txt"), false), s(u"C:\\Datos"));
    EXPECT_EQ(CarpetaDe(s(u"enlaces.txt"), true), QString());
    EXPECT_EQ(CarpetaDe(s(u"/home/ana/año.txt"), true), s(u"/HOME/ANA"));
}

// A file loses its extension, and a last part without one is put in parentheses as a folder. A web
// address keeps the // after its colon and is cut at its first dot, and a colon inside a file name
// stays.
TEST(TextUtils, NombreFicheroMakesDisplayNames)
{
    EXPECT_EQ(NombreFichero(s(u"C:\\Documentos\\Cartas\\enero.doc")), s(u"enero"));
    EXPECT_EQ(NombreFichero(s(u"C:\\Documentos\\Cartas")), s(u"(Cartas)"));
    EXPECT_EQ(NombreFichero(s(u"ejemplo.com/precios")), s(u"ejemplo"));
    EXPECT_EQ(NombreFichero(s(u"https://ejemplo.com")), s(u"//ejemplo"));
    EXPECT_EQ(NombreFichero(s(u"/home/ana/notas.tar.gz")), s(u"notas.tar"));
    EXPECT_EQ(NombreFichero(s(u"/home/ana/Música")), s(u"(Música)"));
    EXPECT_EQ(NombreFichero(s(u"/home/ana/Re: hola.url")), s(u"Re: hola"));
    // The extension text is cut at its first occurrence in the name.
    EXPECT_EQ(NombreFichero(s(u"C:\\a.b.a.b")), s(u"a"));
    EXPECT_EQ(NombreFichero(QString()), QString());
}

// The last character is never checked as a separator, so a trailing slash stays inside the
// parentheses and a bare root comes back as given. Spaces after the last separator are dropped,
// and the result is held to 1002 characters, parentheses included.
TEST(TextUtils, QuitarBarrasPathNeverExaminesTheLastCharacter)
{
    EXPECT_EQ(QuitarBarrasPath(s(u"C:\\Documentos\\Cartas")), s(u"(Cartas)"));
    EXPECT_EQ(QuitarBarrasPath(s(u"C:\\Documentos\\Cartas\\")), s(u"(Cartas\\)"));
    EXPECT_EQ(QuitarBarrasPath(s(u"C:\\")), s(u"C:\\"));
    EXPECT_EQ(QuitarBarrasPath(s(u"Documentos")), s(u"Documentos"));
    EXPECT_EQ(QuitarBarrasPath(s(u"C:\\   Mis datos")), s(u"(Mis datos)"));
    EXPECT_EQ(QuitarBarrasPath(s(u"/")), s(u"/"));
    EXPECT_EQ(QuitarBarrasPath(s(u"/srv/datos/")), s(u"(datos/)"));
    EXPECT_EQ(QuitarBarrasPath(QStringLiteral("C:\\") + QString(1200, u'x')).size(), 1002);
}

// Bytes 0x80 to 0x9F map to the 1252 characters, such as the euro sign and curly quotes, rather
// than to control codes.
TEST(TextUtils, Windows1252)
{
    EXPECT_EQ(DecodeWindows1252("\x80 \xF1\xE1 \x93x\x94"), s(u"€ ñá “x”"));
}

// The width counts code points, so an emoji counts as one although it takes two UTF-16 units; it
// fits as the hundredth and a cut never splits it. A letter with its combining accent is kept when
// both fit.
TEST(TextUtils, CutsToWholeCharacters)
{
    const QString emoji = s(u"\U0001F600");
    const QString accent = s(u"e\u0301");
    const struct
    {
        QString text;
        qsizetype width;
        QString cut;
    } cases[] {
        {QString(99, u'x') + emoji, 100, QString(99, u'x') + emoji},
        {QString(100, u'x') + emoji, 100, QString(100, u'x')},
        {s(u"ab") + emoji + s(u"c"), 3, s(u"ab") + emoji},
        {s(u"ab") + accent, 2, s(u"ab")},
        {s(u"ab") + accent + s(u"c"), 4, s(u"ab") + accent},
        {s(u"PIÑÓN"), 10, s(u"PIÑÓN")},
    };
    for (const auto& [text, width, cut] : cases)
        EXPECT_EQ(cutToCharacters(text, width), cut) << text.toStdString();
}
