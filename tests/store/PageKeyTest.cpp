/*
 * Tests page keys, the normalised form under which two addresses count as the same page, and the
 * common piece drawn from a key. Each case pairs two addresses with the expected answer. A failure
 * prints both keys so the part that differs shows.
 */
#include "store/PageKey.h"

#include <gtest/gtest.h>

namespace {

// Serves as the environment lookup: only APPDATA has a value and any other name is unset, so an
// undefined variable stays in the key as typed.
std::optional<QString> variable(const QString& name)
{
    if (name == QStringLiteral("APPDATA"))
        return QStringLiteral("C:\\Users\\Ana\\AppData\\Roaming");
    return std::nullopt;
}

} // namespace

// Web keys ignore http versus https, a leading www, a missing scheme, host case, default ports, a
// trailing slash, the fragment, and the utm_, fbclid, gclid and mc_eid parameters. They keep path
// case, other ports, the order and values of the remaining parameters, and an encoded slash apart
// from a real one. Windows paths compare without case and with either slash, file URLs equal the
// paths they name, and POSIX paths keep case.
TEST(PageKey, AddressesOfOnePageAndOfTwo)
{
    const struct
    {
        const char16_t* first;
        const char16_t* second;
        bool same;
    } cases[] = {
        {u"http://ejemplo.com/precios", u"https://ejemplo.com/precios", true},
        {u"https://www.ejemplo.com/precios", u"https://ejemplo.com/precios", true},
        {u"www.ejemplo.com/precios", u"https://ejemplo.com/precios", true},
        {u"HTTPS://EJEMPLO.COM/precios", u"https://ejemplo.com/precios", true},
        {u"https://ejemplo.com/Precios", u"https://ejemplo.com/precios", false},
        {u"https://bücher.de/", u"https://xn--bcher-kva.de", true},
        {u"https://BÜCHER.de/", u"https://XN--BCHER-KVA.DE", true},
        {u"http://ejemplo.com:80/a", u"https://ejemplo.com:443/a", true},
        {u"http://ejemplo.com:8080/a", u"http://ejemplo.com/a", false},
        {u"https://ejemplo.com", u"https://ejemplo.com/", true},
        {u"https://ejemplo.com/a/", u"https://ejemplo.com/a", true},
        {u"https://ejemplo.com/a#parte", u"https://ejemplo.com/a", true},
        {u"https://ejemplo.com/%7Eana/%c3%b1", u"https://ejemplo.com/~ana/ñ", true},
        {u"https://ejemplo.com/a%2fb", u"https://ejemplo.com/a%2Fb", true},
        {u"https://ejemplo.com/a%2Fb", u"https://ejemplo.com/a/b", false},
        {u"https://ejemplo.com/a?utm_source=x&id=3&fbclid=y", u"https://ejemplo.com/a?id=3", true},
        {u"https://ejemplo.com/a?UTM_MEDIUM=x&gclid=1&mc_eid=2", u"https://ejemplo.com/a", true},
        {u"https://ejemplo.com/a?id=3", u"https://ejemplo.com/a?id=4", false},
        {u"https://ejemplo.com/a?b=1&a=2", u"https://ejemplo.com/a?a=2&b=1", false},
        {u"https://otro.com/a", u"https://ejemplo.com/a", false},
        {u"ftp://Ejemplo.com/a/", u"ftp://ejemplo.com/a", true},
        {u"ftp://ejemplo.com/a", u"http://ejemplo.com/a", false},
        {u"C:\\Datos\\Informe.PDF", u"c:\\datos\\informe.pdf", true},
        {u"C:/Datos/informe.pdf", u"c:\\datos\\informe.pdf", true},
        {u"C:\\Datos\\", u"C:\\Datos", true},
        {u"file:///C:/Datos/mi%20informe.pdf", u"C:\\Datos\\mi informe.pdf", true},
        {u"file://servidor/compartida/a.doc", u"\\\\servidor\\compartida\\a.doc", true},
        {u"file:///home/ana/a.pdf", u"/home/ana/a.pdf", true},
        {u"/home/ana/A.pdf", u"/home/ana/a.pdf", false},
        {u"/home/ana/", u"/home/ana", true},
        {u"%APPDATA%\\Microsoft", u"C:\\Users\\Ana\\AppData\\Roaming\\Microsoft", true},
        {u"%OTRA%\\Microsoft", u"C:\\Users\\Ana\\AppData\\Roaming\\Microsoft", false},
        {u"mailto:Ana@ejemplo.com", u"MAILTO:Ana@ejemplo.com", true},
        {u"C:\\Datos\\a.pdf", u"https://ejemplo.com/a.pdf", false},
    };
    for (const auto& c : cases) {
        const QString first = QString::fromUtf16(c.first);
        const QString second = QString::fromUtf16(c.second);
        EXPECT_EQ(PageKey::samePage(first, second, variable), c.same)
            << first.toStdString() << " | " << second.toStdString() << ": "
            << PageKey::of(first, variable).toStdString() << " | "
            << PageKey::of(second, variable).toStdString();
    }
}

// Each piece must appear in the original address, ignoring case. It is the host without www or
// port, or a word of the path or file name, as katalog is taken from katalog-2026. It is empty for
// the host shown, whose key is in punycode and so does not appear in the typed text.
TEST(PageKey, TheCommonPieceIsInEveryAddressOfThePage)
{
    const struct
    {
        const char16_t* address;
        const char16_t* piece;
    } cases[] = {
        {u"https://www.Ejemplo.com:8080/a?b", u"ejemplo.com"},
        {u"https://bücher.de/", u""},
        {u"https://bücher.de/katalog-2026", u"katalog"},
        {u"C:\\Datos\\Mi Informe-final.pdf", u"informe"},
        {u"file:///C:/Datos/mi%20informe.pdf", u"informe"},
        {u"/home/ana", u"ana"},
        {u"mailto:ana@ejemplo.com", u"ejemplo"},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromUtf16(c.address);
        const QString piece = PageKey::commonPiece(PageKey::of(address));
        EXPECT_EQ(piece, QString::fromUtf16(c.piece)) << address.toStdString();
        EXPECT_TRUE(address.contains(piece, Qt::CaseInsensitive)) << address.toStdString();
    }
}
