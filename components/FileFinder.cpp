#include "components/FileFinder.h"

#include "platform/LocalFiles.h"
#include "platform/Paths.h"
#include "store/TextUtils.h"

#include <QCollator>

#include <set>

namespace {

QStringList masksOf(const QString& filter)
{
    QStringList masks;
    for (const QString& part : filter.split(u';')) {
        const QString mask = part.trimmed();
        if (!mask.isEmpty())
            masks << (mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask);
    }
    return masks;
}

// Whether a name fits a mask of "*" (any run of characters) and "?" (any one character), letter
// case ignored. Matched here rather than by QRegularExpression: searches run on threads that
// end, and with MinGW the expression's per-thread JIT stack is freed after the thread's own
// storage as the thread ends, which crashes.
bool fits(QStringView name, QStringView mask)
{
    qsizetype at = 0;
    qsizetype in = 0;
    qsizetype star = -1;
    qsizetype afterStar = 0;
    while (at < name.size()) {
        if (in < mask.size() && (mask[in] == u'?' || mask[in].toCaseFolded() == name[at].toCaseFolded())) {
            ++at;
            ++in;
        } else if (in < mask.size() && mask[in] == u'*') {
            star = in++;
            afterStar = at;
        } else if (star >= 0) {
            in = star + 1;
            at = ++afterStar;
        } else {
            return false;
        }
    }
    while (in < mask.size() && mask[in] == u'*')
        ++in;
    return in == mask.size();
}

// Ascending without regard to letter case in the user's language; names that differ only
// in case (possible outside Windows) both stay, in a fixed order.
class PathOrder
{
public:
    PathOrder() { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }

    bool operator()(const QString& a, const QString& b) const
    {
        const int order = m_collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    }

private:
    QCollator m_collator;
};

QString withSeparator(const QString& folder)
{
    const QChar separator = Paths::separatorOf(folder);
    return folder.endsWith(separator) ? folder : folder + separator;
}

} // namespace

void TFileFinder::Execute()
{
    m_found.clear();
    if (Directory.isEmpty())
        return;
    const QStringList masks = masksOf(Filter);
    const PathOrder order;
    // Pending folders stay ordered as they are added: the first is always the next to visit.
    std::set<QString, PathOrder> pending(order);
    pending.insert(withSeparator(Directory));
    while (!pending.empty()) {
        const QString folder = withSeparator(*pending.begin());
        pending.erase(pending.begin());
        if (OnFolder) {
            bool abort = false;
            OnFolder(folder, abort);
            if (abort)
                return;
        }
        const LocalFiles::Listing listing = LocalFiles::list(folder);
        if (Recurse) {
            for (const QString& sub : listing.folders)
                pending.insert(folder + sub);
        }
        std::set<QString, PathOrder> files(order);
        for (const QString& name : listing.files) {
            // Foreign bytes are matched as they read.
            const QString readable = readableName(name);
            for (const QString& mask : masks) {
                if (fits(readable, mask)) {
                    files.insert(folder + name);
                    break;
                }
            }
        }
        m_found.append(QStringList(files.begin(), files.end()));
        if (!Recurse)
            return;
    }
}
