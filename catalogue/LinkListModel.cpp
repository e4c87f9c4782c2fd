/*
 * Keeps only the ids of a search result and reads the rows shown from the table in pages of 64
 * ids, holding at most 8 pages and dropping the one used least recently. open() runs the search
 * and resets the view. When the index is not yet ready, the result is partial, and a 30 ms timer
 * calls completeResult(false) until the index can give all of it. Any call that needs ids beyond
 * those held calls completeResult(true), which waits. Taking the whole result either marks every
 * row changed, when the ids already held are kept, or queues a full reset.
 */
#include "catalogue/LinkListModel.h"

#include "catalogue/LinkCheck.h"
#include "catalogue/PictureCache.h"
#include "store/Database.h"
#include "store/DefaultPictures.h"
#include "store/Statement.h"

namespace {

constexpr int PageSize = 64;
constexpr int PagesKept = 8;
} // namespace

LinkListModel::LinkListModel(Database& database, PictureCache& pictures, QObject* parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_pictures(pictures)
    , m_index(database)
{
    // The timer never waits: completeResult returns at once until the index is ready, and stops
    // the timer once it takes the result.
    m_completion.setInterval(30);
    connect(&m_completion, &QTimer::timeout, this, [this] { completeResult(false); });
}

LinkListModel::~LinkListModel() = default;

void LinkListModel::open(const ListInputs& inputs)
{
    SearchIndex::Found found = m_index.search(inputs);
    beginResetModel();
    m_inputs = inputs;
    m_open = true;
    m_ids.swap(found.ids);
    m_count = found.count;
    m_complete = found.complete;
    if (m_complete)
        m_completion.stop();
    else
        m_completion.start();
    // Pages read for the previous search hold rows of other ids, so they go with the reset.
    m_pages.clear();
    m_recentPages.clear();
    loadGroupNames();
    m_pictures.refresh();
    endResetModel();
}

void LinkListModel::refresh()
{
    if (m_open)
        open(m_inputs);
}

void LinkListModel::close()
{
    beginResetModel();
    m_open = false;
    m_ids.clear();
    // Frees the memory of a large result while the list stays closed.
    m_ids.shrink_to_fit();
    m_count = 0;
    m_complete = true;
    m_completion.stop();
    m_pages.clear();
    m_recentPages.clear();
    endResetModel();
}

qint64 LinkListModel::idAt(int row) const
{
    // A row within the count but past the ids held makes this wait for the whole result; a row
    // past even that gives 0.
    if (row >= 0 && size_t(row) >= m_ids.size() && !m_complete)
        completeResult(true);
    return row >= 0 && size_t(row) < m_ids.size() ? m_ids[size_t(row)] : 0;
}

int LinkListModel::rowOf(qint64 id) const
{
    if (!m_complete)
        completeResult(true);
    // A linear search over every id held, after the result is complete.
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? -1 : int(found - m_ids.begin());
}

int LinkListModel::rowCount(const QModelIndex& parent) const
{
    // The count comes from the search and may exceed the ids held while the result is partial.
    return parent.isValid() ? 0 : int(m_count);
}

int LinkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == IdRole)
        return idAt(index.row());
    const Row* link = row(index.row());
    if (!link)
        return {};
    // A link with nicono 0 carries its own picture, read with its row; any other number is looked
    // up in the picture cache.
    if (role == PictureRole && index.column() == Icono)
        return link->nicono == 0 ? link->icono : m_pictures.picture(link->nicono);
    // A link never checked, or a value no verdict has, gives no verdict and so no failure text.
    const std::optional<Verdict> verdict = Verdicts::fromStored(link->existe);
    const QString failure = verdict && Verdicts::fails(*verdict) ? Verdicts::text(*verdict) : QString();
    if (role == FailureRole)
        return failure;
    if (role == Qt::ToolTipRole && index.column() == Titulo && !failure.isEmpty())
        return QStringLiteral("Comprobado: ") + failure;
    if (role == Qt::AccessibleTextRole && index.column() == Titulo && !failure.isEmpty())
        return link->titulo + QStringLiteral(" (") + failure + u')';
    // A screen reader reads a row as its title, group and priority, and the mark as a word.
    if (role == Qt::AccessibleTextRole && index.column() == EsFavorito)
        return link->tipo == QStringLiteral("F") ? QStringLiteral("favorito") : QString();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case EsFavorito:
        return link->tipo == QStringLiteral("F") ? QStringLiteral("*") : QString();
    case Titulo:
        return link->titulo;
    case NomGrupo:
        return link->codgrupo.isEmpty() ? QString() : m_groupNames.value(link->codgrupo);
    case Prioridad:
        return link->prioridad;
    case Direccion:
        return link->direccion;
    case CodGrupo:
        return link->codgrupo;
    case Tipo:
        return link->tipo;
    case Navegador:
        return link->navegador;
    case FechaHora:
        return StoredDateTime::fromText(link->fechahora);
    default:
        return QString();
    }
}

const LinkListModel::Row* LinkListModel::row(int index) const
{
    if (size_t(index) >= m_ids.size() && !m_complete)
        completeResult(true);
    const int page = index / PageSize;
    if (!m_pages.contains(page)) {
        try {
            loadPage(page);
        } catch (const std::exception&) {
            // A row that cannot be read is drawn empty.
            return nullptr;
        }
    }
    // The front of m_recentPages is the page used least recently, the one loadPage drops first.
    m_recentPages.removeOne(page);
    m_recentPages.append(page);
    const QList<Row>& rows = m_pages[page];
    // For example, row 130 is page 2 (130 / 64) at offset 2.
    const int offset = index % PageSize;
    return offset < rows.size() ? &rows[offset] : nullptr;
}

void LinkListModel::loadPage(int page) const
{
    // Page 2 covers ids 128 to 191, or fewer at the end of the list.
    const size_t first = size_t(page) * PageSize;
    const size_t last = std::min(m_ids.size(), first + PageSize);
    QVariantList ids;
    QStringList marks;
    for (size_t i = first; i < last; ++i) {
        ids << m_ids[i];
        marks << QStringLiteral("?");
    }
    QHash<qint64, Row> found;
    // One placeholder per id. icono is read only for nicono 0 and only up to
    // DefaultPictures::MaxBytes; otherwise the column is NULL.
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT id, titulo, codgrupo, prioridad, direccion, tipo, navegador, fechahora, "
                       "nicono, CASE WHEN nicono = 0 AND length(icono) <= %1 THEN icono END, existe "
                       "FROM direcciones WHERE id IN (%2)")
            .arg(DefaultPictures::MaxBytes)
            .arg(marks.join(u',')),
        ids);
    while (cursor.next()) {
        Row link {cursor.text(1), cursor.text(2), cursor.text(3), cursor.text(4), cursor.text(5),
            cursor.text(6), cursor.text(7), int(cursor.integer(8)), {}};
        if (link.nicono == 0)
            link.icono = QImage::fromData(cursor.blob(9));
        link.existe = cursor.integer(10);
        found.insert(cursor.integer(0), link);
    }
    // Rows go back in the list's order. An id no longer in the table gives an empty Row.
    QList<Row> rows;
    rows.reserve(qsizetype(last - first));
    for (size_t i = first; i < last; ++i)
        rows.append(found.value(m_ids[i]));

    // Once 8 pages are held, the least recently used one is dropped before this one is kept.
    if (m_recentPages.size() >= PagesKept)
        m_pages.remove(m_recentPages.takeFirst());
    m_pages.insert(page, rows);
}

void LinkListModel::completeResult(bool wait) const
{
    if (m_complete || !m_open)
        return;
    if (wait)
        m_index.waitUntilReady();
    else if (!m_index.ready())
        return;
    // This is reached from const accessors, but stopping the timer and emitting signals need a
    // non-const object.
    auto* self = const_cast<LinkListModel*>(this);
    self->m_completion.stop();
    SearchIndex::Found found = m_index.search(m_inputs);
    m_complete = true;
    // Nothing moved when the count is the same and the ids held are the first of the new ones, so
    // views only redraw.
    const bool same = found.count == m_count && found.ids.size() >= m_ids.size()
        && std::equal(m_ids.begin(), m_ids.end(), found.ids.begin());
    m_ids.swap(found.ids);
    if (same) {
        if (m_count > 0)
            Q_EMIT self->dataChanged(index(0, 0), index(int(m_count) - 1, ColumnCount - 1));
        return;
    }
    // Another copy changed the catalogue meanwhile: the list is shown anew.
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->beginResetModel();
            self->m_count = qint64(self->m_ids.size());
            self->m_pages.clear();
            self->m_recentPages.clear();
            self->endResetModel();
        },
        Qt::QueuedConnection);
}

void LinkListModel::loadGroupNames()
{
    m_groupNames.clear();
    // Names by group code, for the NomGrupo column.
    Cursor cursor = m_database.query(QStringLiteral("SELECT codgrupo, nomgrupo FROM grupos"));
    while (cursor.next())
        m_groupNames.insert(cursor.text(0), cursor.text(1));
}
