/*
 * Takes the links of another catalogue file into this one. It refuses the file if it is this same
 * catalogue, opens the other one read-only, and collects a digest of the page key of every link
 * here. Then, in one transaction, it walks the other file's links by id. A link is skipped when
 * its digest is already known. Otherwise its group goes through GroupMapping and it is stored,
 * with its own picture where the shared picture number holds other bytes. Each stored link's
 * digest joins the set, so repeats within the other file are counted as present too.
 */
#include "catalogue/CatalogueMerge.h"

#include "platform/AppError.h"
#include "platform/Platform.h"
#include "store/Database.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/PageKey.h"
#include "store/PictureTable.h"

#include <QFileInfo>
#include <QHash>

#include <unordered_set>

namespace {

// freeCode keeps the codes it makes within this many characters.
constexpr qsizetype CodeWidth = 10;

QHash<int, QByteArray> picturesOf(Database& database)
{
    QHash<int, QByteArray> pictures;
    for (const Picture& picture : PictureTable(database).all())
        pictures.insert(picture.numicono, picture.imagen);
    return pictures;
}

QHash<QString, QString> groupsOf(Database& database)
{
    QHash<QString, QString> groups;
    for (const Group& group : GroupTable(database).all())
        groups.insert(group.codgrupo, group.nomgrupo);
    return groups;
}

// The groups of the other catalogue as they are called here, made as the links need them.
class GroupMapping
{
public:
    // Both group tables are read once here; a group is only inserted when a link first asks for
    // its code.
    GroupMapping(Database& here, Database& other, CatalogueMergeReport& report)
        : m_here(here)
        , m_hereGroups(groupsOf(here))
        , m_otherGroups(groupsOf(other))
        , m_report(report)
    { }

    // An empty code, or one the other catalogue has no group for, passes through unchanged. A code
    // whose name matches here, ignoring case, is reused as it is. m_mapped makes each code of the
    // other catalogue decided, reported and inserted only once.
    QString codeHere(const QString& otherCode)
    {
        if (otherCode.isEmpty() || !m_otherGroups.contains(otherCode))
            return otherCode;
        const auto mapped = m_mapped.constFind(otherCode);
        if (mapped != m_mapped.cend())
            return *mapped;
        const QString name = m_otherGroups.value(otherCode);
        QString code = otherCode;
        if (m_hereGroups.contains(code) && m_hereGroups.value(code).compare(name, Qt::CaseInsensitive) != 0) {
            code = freeCode(otherCode);
            m_report.renamed << QStringLiteral("El grupo %1 (%2) se ha incorporado como %3: aquí %1 es %4.")
                                    .arg(otherCode, name, code, m_hereGroups.value(otherCode));
        }
        // This is reached for a renamed code, or for a code this catalogue lacks; a code with a
        // matching name here skips the insert.
        if (!m_hereGroups.contains(code)) {
            GroupTable(m_here).insert({code, name});
            m_hereGroups.insert(code, name);
            ++m_report.groupsMade;
        }
        m_mapped.insert(otherCode, code);
        return code;
    }

private:
    // Example: "ABCDEFGHIJ" tries "ABCDEFGHI2", then "ABCDEFGHI3", and at 10 "ABCDEFGH10". The
    // loop ends because m_hereGroups is finite.
    QString freeCode(const QString& code) const
    {
        for (int number = 2;; ++number) {
            const QString suffix = QString::number(number);
            const QString candidate = code.left(CodeWidth - suffix.size()) + suffix;
            if (!m_hereGroups.contains(candidate))
                return candidate;
        }
    }

    Database& m_here;
    QHash<QString, QString> m_hereGroups;
    QHash<QString, QString> m_otherGroups;
    QHash<QString, QString> m_mapped;
    CatalogueMergeReport& m_report;
};

} // namespace

CatalogueMergeReport mergeCatalogue(TMD& md, const QString& otherFile)
{
    Database& here = md.Enlaces();
    // Canonical paths catch the same file reached through a link or another spelling of its path.
    if (QFileInfo(otherFile).canonicalFilePath() == QFileInfo(here.fileName()).canonicalFilePath())
        throw AppError(QStringLiteral("%1 es este mismo catálogo.").arg(otherFile));
    Database other(otherFile, {}, here.fileSystem());
    other.openReadOnly();

    const Variables variables = md.platform().variables();
    std::unordered_set<quint64> pages;
    {
        Cursor cursor = here.query(QStringLiteral("SELECT direccion FROM direcciones"));
        while (cursor.next())
            pages.insert(PageKey::digest(PageKey::of(cursor.text(0), variables)));
    }
    const QHash<int, QByteArray> herePictures = picturesOf(here);
    const QHash<int, QByteArray> otherPictures = picturesOf(other);

    CatalogueMergeReport report;
    // The report is cleared inside the body, so it holds only what this body counted.
    here.transaction([&] {
        report = {};
        GroupMapping groups(here, other, report);
        LinkTable links(here);
        Cursor cursor = other.query(QStringLiteral("SELECT * FROM direcciones ORDER BY id"));
        while (cursor.next()) {
            Link link = LinkTable::read(cursor);
            // insert fails when the digest is known, either from this catalogue or from a link of
            // the other file stored earlier in this loop.
            if (!pages.insert(PageKey::digest(PageKey::of(link.direccion, variables))).second) {
                ++report.present;
                continue;
            }
            link.codgrupo = groups.codeHere(link.codgrupo);
            // A shared picture that is another here comes as the link's own.
            if (link.nicono != 0 && otherPictures.contains(link.nicono)
                && herePictures.value(link.nicono) != otherPictures.value(link.nicono)) {
                link.icono = otherPictures.value(link.nicono);
                link.nicono = 0;
            }
            links.insert(link);
            ++report.added;
        }
    });
    return report;
}
