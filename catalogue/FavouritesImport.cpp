#include "catalogue/FavouritesImport.h"

#include "catalogue/Candidates.h"
#include "catalogue/SiteIcons.h"
#include "platform/Platform.h"
#include "store/Database.h"
#include "store/DefaultPictures.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QFileInfo>
#include <QHash>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace FavouritesImport {

ImportGroup CrearNuevoGrupo(Database& database)
{
    GroupTable groups(database);
    QString code = QStringLiteral("IMP");
    int number = 0;
    while (groups.find(code) && number < 100) {
        ++number;
        code = QStringLiteral("IMP") + RellenarCeros(number, 2);
    }
    if (number == 100)
        return {QStringLiteral("IMP99"), true};
    const QString name
        = QStringLiteral("IMPORTA FAVORITOS ") + (number == 0 ? QString() : QString::number(number));
    groups.insert({code, name});
    return {code, false};
}

namespace {

// The picture of each candidate's icon, made once for icons that are alike (a site gives every
// page the same one). They are made on another core in the order the candidates need them,
// while the links are stored.
class CandidatePictures
{
public:
    explicit CandidatePictures(const QList<Candidate>& candidates)
        : m_iconOf(candidates.size(), -1)
    {
        QHash<QByteArray, qsizetype> seen;
        for (qsizetype at = 0; at < candidates.size(); ++at) {
            const QByteArray& icon = candidates.at(at).icon;
            if (icon.isEmpty())
                continue;
            auto known = seen.constFind(icon);
            if (known == seen.cend()) {
                known = seen.insert(icon, m_icons.size());
                m_icons << icon;
            }
            m_iconOf[at] = *known;
        }
        m_made.resize(size_t(m_icons.size()));
        m_maker = std::jthread([this](const std::stop_token& stop) {
            for (qsizetype icon = 0; icon < m_icons.size() && !stop.stop_requested(); ++icon) {
                m_made[size_t(icon)] = SiteIcons::picture(m_icons.at(icon));
                const std::lock_guard lock(m_mutex);
                m_madeCount = icon + 1;
                m_madeOne.notify_one();
            }
        });
    }

    // Whether the candidate's picture is made, waiting for it at most a while.
    bool waitFor(qsizetype candidate, std::chrono::milliseconds most)
    {
        const qsizetype icon = m_iconOf.at(candidate);
        std::unique_lock lock(m_mutex);
        return m_madeOne.wait_for(lock, most, [&] { return m_madeCount > icon; });
    }

    // Nothing for a candidate without an icon or whose icon does not decode; only once made.
    const std::optional<QByteArray>& of(qsizetype candidate) const
    {
        static const std::optional<QByteArray> none;
        const qsizetype icon = m_iconOf.at(candidate);
        return icon < 0 ? none : m_made[size_t(icon)];
    }

private:
    QList<qsizetype> m_iconOf;
    QList<QByteArray> m_icons;
    std::vector<std::optional<QByteArray>> m_made;
    std::mutex m_mutex;
    std::condition_variable m_madeOne;
    qsizetype m_madeCount = 0;
    // Last, so that it stops before what it writes into goes.
    std::jthread m_maker;
};

} // namespace

ImportGroup importCandidates(
    TMD& md, const QList<Candidate>& candidates, const std::function<bool(int stored)>& progress)
{
    constexpr std::chrono::milliseconds Patience(50);
    CandidatePictures pictures(candidates);
    Database database(md.Enlaces().fileName(), {}, md.Enlaces().fileSystem());
    LinkTable links(database);
    ImportGroup group;
    database.transaction([&] {
        group = CrearNuevoGrupo(database);
        int stored = 0;
        for (qsizetype at = 0; at < candidates.size(); ++at) {
            Link link;
            link.titulo = Candidates::titleOf(candidates.at(at).line);
            link.direccion = Candidates::addressOf(candidates.at(at).line);
            link.codgrupo = group.code;
            while (!pictures.waitFor(at, Patience)) {
                if (!progress(stored))
                    throw ImportStopped();
            }
            if (const std::optional<QByteArray>& picture = pictures.of(at)) {
                link.nicono = 0;
                link.icono = *picture;
            } else {
                // A bookmark of a folder of this machine becomes a folder link.
                link.nicono = !link.direccion.contains(QStringLiteral("http"), Qt::CaseInsensitive)
                        && QFileInfo(link.direccion).isDir()
                    ? DefaultPictures::Folder
                    : DefaultPictures::Web;
            }
            LinkTable::prepare(link, md.platform().now());
            links.insert(link);
            if (!progress(++stored))
                throw ImportStopped();
        }
    });
    return group;
}

} // namespace FavouritesImport
