/*
 * Reads Chromium's Bookmarks JSON in one forward pass over its bytes and collects a bookmark for
 * each object of type "url" reached under "roots". value walks containers with a stack of Frames.
 * Each Frame carries the Role that roleOf derives from its parent and key, so only objects reached
 * through roots, folder nodes and their "children" arrays count as nodes. A node's type, name and
 * url strings are kept as they are read, and close turns a closed url node into a bookmark, so
 * bookmarks come out in file order. Syntax errors carry a Spanish reason and a byte offset, which
 * readChromiumBookmarks wraps in an AppError.
 */
#include "formats/Bookmarks.h"

#include "platform/AppError.h"

#include <vector>

namespace {

// What an object or array of the file is to the reader.
enum class Role {
    Document, // the outermost object
    Roots, // "roots": one node per root (bookmark bar, other, mobile)
    Node, // a bookmark or a folder
    Children, // a folder's "children"
    Other, // anything else, read only to be passed over
};

// type, name and url are filled only while the frame is a Node; in every other role, strings are
// read and dropped.
struct Frame
{
    Role role;
    bool isObject;
    QString type;
    QString name;
    QString url;
    bool hasRoots = false;
};

// at is the byte offset from the start of the whole array, counting any skipped leading bytes.
struct ParseError
{
    const char* what;
    qsizetype at;
};

// Reads the JSON of a Bookmarks file in one pass, without building a document, so that
// files of hundreds of megabytes and folders nested at any depth are read in their order.
class BookmarksParser
{
public:
    BookmarksParser(const QByteArray& json, const KeepGoing& keepGoing)
        : m_json(json)
        , m_keepGoing(keepGoing)
    { }

    QList<Bookmark> parse()
    {
        // A leading UTF-8 byte order mark is skipped, but reported offsets still count its three
        // bytes.
        if (m_json.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipBlanks();
        // An array or a scalar at the top is rejected before anything else is read.
        if (peek() != '{')
            throw ParseError {"no empieza por un objeto", m_at};
        value(Role::Document);
        skipBlanks();
        // Only blanks may follow the outer object.
        if (m_at != m_json.size())
            throw ParseError {"sigue texto tras el final", m_at};
        return std::move(m_bookmarks);
    }

    bool hadRoots() const { return m_hadRoots; }

private:
    // At the end of the text this answers '\0', so a check for an expected character fails there
    // without reading past the array.
    char peek() const { return m_at < m_json.size() ? m_json.at(m_at) : '\0'; }

    void skipBlanks()
    {
        while (m_at < m_json.size()) {
            const char c = m_json.at(m_at);
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++m_at;
        }
    }

    void expect(char c)
    {
        skipBlanks();
        if (peek() != c)
            throw ParseError {c == ':' ? "falta «:»" : "falta un separador", m_at};
        ++m_at;
    }

    void checkIn()
    {
        // m_sinceCheck starts at 4095, so the very first call already asks keepGoing, and after
        // that every 4096th call does.
        if (++m_sinceCheck < 4096)
            return;
        m_sinceCheck = 0;
        if (m_keepGoing && !m_keepGoing())
            throw ReadingStopped();
    }

    // The role a value takes under its container and key.
    static Role roleOf(const Frame& parent, const QString& key, bool isObject)
    {
        // For example, with {"roots":{"bookmark_bar":{"children":[{...}]}}} the value under
        // "roots" becomes Roots, bookmark_bar becomes Node, its "children" array becomes Children,
        // and each object in that array becomes Node.
        switch (parent.role) {
        case Role::Document:
            return isObject && key == QLatin1String("roots") ? Role::Roots : Role::Other;
        case Role::Roots:
            return isObject ? Role::Node : Role::Other;
        case Role::Node:
            return !isObject && key == QLatin1String("children") ? Role::Children : Role::Other;
        case Role::Children:
            return isObject ? Role::Node : Role::Other;
        case Role::Other:
            break;
        }
        return Role::Other;
    }

    // Reads one value; containers are walked with an explicit stack, not by recursion.
    void value(Role role)
    {
        std::vector<Frame> stack;
        QString key;
        bool first = true;
        // The opening bracket is consumed and first is set, so no comma is expected before the new
        // container's first member.
        auto open = [&](Role opened, bool isObject) {
            stack.push_back({opened, isObject, {}, {}, {}});
            ++m_at;
            first = true;
        };
        open(role, true);
        while (!stack.empty()) {
            checkIn();
            // The reference is not used after open pushes a frame, since push_back may move the
            // frames it refers to.
            Frame& top = stack.back();
            skipBlanks();
            const char closer = top.isObject ? '}' : ']';
            // The closer is looked for before a comma, so an empty container closes at once.
            if (peek() == closer) {
                ++m_at;
                close(top);
                stack.pop_back();
                // Once a container closes, the next member of its parent must be preceded by a
                // comma.
                first = false;
                continue;
            }
            if (!first)
                expect(',');
            first = false;
            skipBlanks();
            if (top.isObject) {
                if (peek() != '"')
                    throw ParseError {"falta el nombre de un campo", m_at};
                // Keys go through string, so an escaped key is compared in its decoded form.
                key = string();
                expect(':');
                skipBlanks();
            } else {
                key.clear();
            }
            const char c = peek();
            if (c == '{' || c == '[') {
                const bool isObject = c == '{';
                if (top.role == Role::Document && key == QLatin1String("roots") && isObject)
                    m_hadRoots = true;
                open(roleOf(top, key, isObject), isObject);
            } else if (c == '"') {
                QString text = string();
                // When a key repeats within a node, the last value read replaces the earlier ones.
                if (top.role == Role::Node) {
                    if (key == QLatin1String("type"))
                        top.type = std::move(text);
                    else if (key == QLatin1String("name"))
                        top.name = std::move(text);
                    else if (key == QLatin1String("url"))
                        top.url = std::move(text);
                }
            } else {
                // Anything else must be a scalar. With [}, for instance, '}' is not the array's
                // closer, scalar finds an empty word and reports an invalid value at that byte.
                scalar();
            }
        }
    }

    void close(const Frame& frame)
    {
        // Folders and nodes of other types give nothing. A url node without a name or url still
        // gives a bookmark, with empty text.
        if (frame.role == Role::Node && frame.type == QLatin1String("url"))
            m_bookmarks.append({frame.name, frame.url, {}});
    }

    // A number, true, false or null.
    void scalar()
    {
        const qsizetype start = m_at;
        while (m_at < m_json.size()) {
            const char c = m_json.at(m_at);
            // The word is a run of digits, lower-case letters and number signs. It counts as a
            // number when it starts with a digit or '-', and otherwise must be true, false or
            // null.
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.'
                    || c == 'E'))
                break;
            ++m_at;
        }
        const QByteArrayView word = QByteArrayView(m_json).sliced(start, m_at - start);
        const bool number
            = !word.isEmpty() && (word.front() == '-' || (word.front() >= '0' && word.front() <= '9'));
        if (!number && word != "true" && word != "false" && word != "null")
            throw ParseError {"hay un valor no válido", start};
    }

    QString string()
    {
        // start is the byte after the opening quote. A string without a backslash is converted
        // from UTF-8 in one piece.
        const qsizetype start = ++m_at;
        qsizetype at = start;
        while (at < m_json.size() && m_json.at(at) != '"' && m_json.at(at) != '\\')
            ++at;
        if (at < m_json.size() && m_json.at(at) == '"') {
            m_at = at + 1;
            return QString::fromUtf8(QByteArrayView(m_json).sliced(start, at - start));
        }
        // A string with a backslash goes on to escapedString. So does an unterminated one, where
        // escapedString reports the error at the opening quote.
        return escapedString(start);
    }

    QString escapedString(qsizetype start)
    {
        QString text;
        qsizetype plain = start;
        m_at = start;
        for (;;) {
            if (m_at >= m_json.size())
                throw ParseError {"un texto no termina", start - 1};
            const char c = m_json.at(m_at);
            if (c == '"')
                break;
            if (c != '\\') {
                ++m_at;
                continue;
            }
            // The plain run before each escape is converted on its own, so a multi-byte UTF-8
            // character is never split.
            text += QString::fromUtf8(QByteArrayView(m_json).sliced(plain, m_at - plain));
            if (m_at + 1 >= m_json.size())
                throw ParseError {"un texto no termina", start - 1};
            const char escaped = m_json.at(m_at + 1);
            m_at += 2;
            switch (escaped) {
            case '"':
                text += u'"';
                break;
            case '\\':
                text += u'\\';
                break;
            case '/':
                text += u'/';
                break;
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u':
                text += QChar(char16_t(hex4()));
                break;
            default:
                // The reported offset points at the backslash.
                throw ParseError {"hay un escape no válido", m_at - 2};
            }
            plain = m_at;
        }
        text += QString::fromUtf8(QByteArrayView(m_json).sliced(plain, m_at - plain));
        ++m_at;
        return withoutLoneHalves(text);
    }

    // A pair's halves escaped one after the other join into one character; a lone half is
    // no character and becomes the replacement character.
    static QString withoutLoneHalves(QString text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A high half followed by a low half is kept and both are stepped over. Any other
            // half, such as a low half first or a high half at the end, is replaced.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return text;
    }

    uint hex4()
    {
        if (m_at + 4 > m_json.size())
            throw ParseError {"hay un escape no válido", m_at};
        bool ok = false;
        const uint code = QByteArray(m_json.constData() + m_at, 4).toUInt(&ok, 16);
        if (!ok)
            throw ParseError {"hay un escape no válido", m_at};
        m_at += 4;
        return code;
    }

    const QByteArray& m_json;
    const KeepGoing& m_keepGoing;
    qsizetype m_at = 0;
    int m_sinceCheck = 4095;
    bool m_hadRoots = false;
    QList<Bookmark> m_bookmarks;
};

} // namespace

QList<Bookmark> readChromiumBookmarks(const QByteArray& json, const KeepGoing& keepGoing)
{
    BookmarksParser parser(json, keepGoing);
    QList<Bookmark> bookmarks;
    try {
        bookmarks = parser.parse();
    } catch (const ParseError& error) {
        throw AppError(QStringLiteral("No es un fichero de favoritos de Chrome: %1 en el byte %2.")
                           .arg(QString::fromUtf8(error.what))
                           .arg(error.at));
    }
    // This is checked after a full parse, so well-formed JSON with no "roots" object gets its own
    // message.
    if (!parser.hadRoots())
        throw AppError(QStringLiteral("No es un fichero de favoritos de Chrome: no tiene «roots»."));
    return bookmarks;
}
