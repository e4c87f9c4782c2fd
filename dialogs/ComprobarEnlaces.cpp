/*
 * Runs a LinkChecker over the given links, or reads the failures kept from the last run, and lists
 * the failing links in a sortable table. check() clears the table and starts the checker. The
 * checker's progressed signal refreshes the label and bar through showProgress, and its finished
 * signal leads to checkFinished, which lists the failures and stores every result. Each cell keeps
 * its link's id under IdRole, so the open, edit, delete and new-address actions find the right
 * link even after the user re-sorts. Cambiado records any change made to the catalogue.
 */
#include "dialogs/ComprobarEnlaces.h"

#include "catalogue/LinkOperations.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "platform/Platform.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matches the header labels set in the constructor and the texts array built in list();
// ColumnCount sizes the table.
enum Column { Titulo, Direccion, Resultado, NuevaDireccion, ColumnCount };

// Every cell of a row holds its link id under this role; idAt reads it back from the Titulo cell.
constexpr int IdRole = Qt::UserRole;

// A count with its words in agreement: "1 falla", "3 fallan".
QString counted(qsizetype count, QStringView one, QStringView many)
{
    // A count of 0 takes the plural word too: counted(0, u"falla", u"fallan") gives "0 fallan".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

// Each widget is created in the initialiser list with the dialog as its Qt parent, so the dialog
// deletes it. The list follows the order in which the class declares its members, so m_md is bound
// before m_checker is built from its platform.
TFormComprobarEnlaces::TFormComprobarEnlaces(TMD& md, Editor edit, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , m_edit(std::move(edit))
    , m_checker(md.platform())
    , LEstado(named(new QLabel(this), "LEstado"))
    , Progreso(named(new QProgressBar(this), "Progreso"))
    , BotDetener(named(new QPushButton(QStringLiteral("Detener"), this), "BotDetener"))
    , TablaFallos(named(new QTableWidget(0, ColumnCount, this), "TablaFallos"))
    , BotAbrir(named(new QPushButton(QStringLiteral("Abrir"), this), "BotAbrir"))
    , BotEditar(named(new QPushButton(QStringLiteral("Editar"), this), "BotEditar"))
    , BotBorrar(named(new QPushButton(QStringLiteral("Borrar"), this), "BotBorrar"))
    , BotNuevaDireccion(
          named(new QPushButton(QStringLiteral("Guardar nueva dirección"), this), "BotNuevaDireccion"))
    , BotCerrar(named(new QPushButton(QStringLiteral("Cerrar"), this), "BotCerrar"))
{
    setObjectName(QStringLiteral("FormComprobarEnlaces"));
    setWindowTitle(QStringLiteral("Comprobar enlaces"));
    TablaFallos->setHorizontalHeaderLabels({QStringLiteral("Título"), QStringLiteral("Dirección"),
        QStringLiteral("Resultado"), QStringLiteral("Nueva dirección")});
    TablaFallos->setToolTip(
        QStringLiteral("Enlaces que no funcionan; se pueden ordenar por cualquier columna"));
    TablaFallos->setSelectionBehavior(QAbstractItemView::SelectRows);
    TablaFallos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting is turned off again by list() while it fills the rows.
    TablaFallos->setSortingEnabled(true);
    TablaFallos->setWordWrap(false);
    TablaFallos->verticalHeader()->hide();
    TablaFallos->horizontalHeader()->resizeSection(Titulo, 240);
    TablaFallos->horizontalHeader()->resizeSection(Direccion, 300);
    TablaFallos->horizontalHeader()->resizeSection(Resultado, 160);
    TablaFallos->horizontalHeader()->setStretchLastSection(true);
    BotDetener->setToolTip(QStringLiteral("Detiene la comprobación (Esc)"));
    BotNuevaDireccion->setToolTip(
        QStringLiteral("Guarda en los enlaces trasladados la dirección a la que llevan ahora"));
    // With auto-default off, a button that takes the focus does not become the default button that
    // Enter presses.
    for (QPushButton* button : {BotDetener, BotAbrir, BotEditar, BotBorrar, BotNuevaDireccion, BotCerrar})
        button->setAutoDefault(false);

    auto* progress = new QHBoxLayout;
    progress->addWidget(Progreso, 1);
    progress->addWidget(BotDetener);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BotAbrir);
    buttons->addWidget(BotEditar);
    buttons->addWidget(BotBorrar);
    buttons->addWidget(BotNuevaDireccion);
    buttons->addStretch();
    buttons->addWidget(BotCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LEstado);
    layout->addLayout(progress);
    layout->addWidget(TablaFallos);
    layout->addLayout(buttons);
    resize(900, 520);

    // Each progress report from the checker refreshes the bar and the counts in the label.
    connect(&m_checker, &LinkChecker::progressed, this, [this] { showProgress(); });
    // The end of a run stores the results, so it runs inside guarded with the platform, like the
    // other handlers here that reach the store.
    connect(&m_checker, &LinkChecker::finished, this,
        [this] { guarded(m_md.platform(), [this] { checkFinished(); }); });
    // Stop goes straight to the checker. checkFinished recognises a stopped run because done() is
    // below total().
    connect(BotDetener, &QPushButton::clicked, &m_checker, &LinkChecker::stop);
    connect(TablaFallos, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(TablaFallos, &QTableWidget::cellDoubleClicked, this,
        [this] { guarded(m_md.platform(), [this] { BotAbrirClick(); }); });
    // Connects a button to a member handler, run through guarded, so the four action buttons share
    // one wiring.
    const auto on = [this](QPushButton* button, void (TFormComprobarEnlaces::*handler)()) {
        connect(button, &QPushButton::clicked, this,
            [this, handler] { guarded(m_md.platform(), [this, handler] { (this->*handler)(); }); });
    };
    on(BotAbrir, &TFormComprobarEnlaces::BotAbrirClick);
    on(BotEditar, &TFormComprobarEnlaces::BotEditarClick);
    on(BotBorrar, &TFormComprobarEnlaces::BotBorrarClick);
    on(BotNuevaDireccion, &TFormComprobarEnlaces::BotNuevaDireccionClick);
    // Cerrar calls accept, not reject, so it bypasses the stop-first behaviour of reject().
    connect(BotCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Nothing is selected yet, so all the row actions start disabled.
    updateButtons();
}

TFormComprobarEnlaces::~TFormComprobarEnlaces()
{
    // A check still running when the window goes ends without telling the window.
    disconnect(&m_checker, nullptr, this, nullptr);
}

// The bar runs from 0 to the number of links. list({}) empties the table before the checker
// starts, so rows from an earlier listing never mix with the new run.
void TFormComprobarEnlaces::check(const QList<LinkToCheck>& links)
{
    Progreso->setRange(0, int(links.size()));
    Progreso->setValue(0);
    BotDetener->setEnabled(true);
    list({});
    showProgress();
    m_checker.start(links);
}

// Shows only stored verdicts: there is no run to follow, so the bar and the stop button are
// hidden.
void TFormComprobarEnlaces::showStored()
{
    Progreso->hide();
    BotDetener->hide();
    const QList<CheckResult> failures = LinkCheck::storedFailures(m_md.Enlaces());
    LEstado->setText(QStringLiteral("%1 en la última comprobación.")
                         .arg(counted(failures.size(), u"enlace falló", u"enlaces fallaron")));
    list(failures);
}

void TFormComprobarEnlaces::showProgress()
{
    // Example: after 7 of 20 links, with 5 working and 2 failing, the label reads "Comprobados 7
    // de 20: 5 funcionan, 2 fallan".
    Progreso->setValue(m_checker.done());
    LEstado->setText(QStringLiteral("Comprobados %1 de %2: %3, %4")
                         .arg(m_checker.done())
                         .arg(m_checker.total())
                         .arg(counted(m_checker.working(), u"funciona", u"funcionan"))
                         .arg(counted(m_checker.failing(), u"falla", u"fallan")));
}

void TFormComprobarEnlaces::checkFinished()
{
    // Disabling Detener first keeps the button from acting on a run that has already ended.
    BotDetener->setEnabled(false);
    showProgress();
    // A run cut short before every link was checked adds "(detenido)" to the final counts.
    if (m_checker.done() < m_checker.total())
        LEstado->setText(LEstado->text() + QStringLiteral(" (detenido)"));
    QList<CheckResult> failures;
    // Only results whose verdict fails are listed; the passing ones are still stored below.
    for (const CheckResult& result : m_checker.results()) {
        if (Verdicts::fails(result.verdict))
            failures << result;
    }
    list(failures);
    if (!failures.isEmpty()) {
        // Selecting the first row triggers updateButtons, and the focus on the table lets the
        // keyboard act on that row at once.
        TablaFallos->selectRow(0);
        TablaFallos->setFocus();
    }
    // Every result is stored, not only the failures.
    LinkCheck::store(m_md.Enlaces(), m_checker.results());
}

void TFormComprobarEnlaces::list(const QList<CheckResult>& failures)
{
    // With sorting on, setItem can move a half-filled row and later cells would land in the wrong
    // row, so sorting stays off until all rows are filled.
    TablaFallos->setSortingEnabled(false);
    TablaFallos->setRowCount(int(failures.size()));
    LinkTable links(m_md.Enlaces());
    for (int row = 0; row < failures.size(); ++row) {
        const CheckResult& failure = failures.at(row);
        // A link that no longer exists in the table keeps a blank title, but its row is still
        // listed.
        const std::optional<Link> link = links.find(failure.id);
        const QString verdict = Verdicts::text(failure.verdict);
        // A verdict text V with detail D reads "V (D)". A Moved verdict never shows its detail,
        // because the new address has its own column.
        const QString texts[] {link ? link->titulo : QString(), failure.address,
            failure.detail.isEmpty() || failure.verdict == Verdict::Moved
                ? verdict
                : verdict + QStringLiteral(" (") + failure.detail + u')',
            failure.newAddress};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // The id goes on every cell of the row, so it moves with the row when the table is
            // sorted.
            item->setData(IdRole, failure.id);
            item->setToolTip(texts[column]);
            TablaFallos->setItem(row, column, item);
        }
    }
    TablaFallos->setSortingEnabled(true);
    // The rows were replaced and the old selection may be gone, so the button states are worked
    // out again.
    updateButtons();
}

// Returns the visual row numbers of the selected rows in ascending order. The removal loops rely
// on that order to delete from the bottom up.
QList<int> TFormComprobarEnlaces::chosenRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : TablaFallos->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

qint64 TFormComprobarEnlaces::idAt(int row) const
{
    // Every row filled by list() has a Titulo item, so row must be one of those rows.
    return TablaFallos->item(row, Titulo)->data(IdRole).toLongLong();
}

void TFormComprobarEnlaces::updateButtons()
{
    const QList<int> rows = chosenRows();
    BotAbrir->setEnabled(!rows.isEmpty());
    // Editar needs exactly one row. Nueva dirección needs at least one chosen row that has a new
    // address.
    BotEditar->setEnabled(rows.size() == 1);
    BotBorrar->setEnabled(!rows.isEmpty());
    const bool moved = std::any_of(rows.begin(), rows.end(),
        [this](int row) { return !TablaFallos->item(row, NuevaDireccion)->text().isEmpty(); });
    BotNuevaDireccion->setEnabled(moved);
}

// Each chosen link opens with its own browser setting, and any message from AbrirLink is shown. A
// row whose link has gone from the table is skipped.
void TFormComprobarEnlaces::BotAbrirClick()
{
    LinkTable links(m_md.Enlaces());
    for (const int row : chosenRows()) {
        if (const std::optional<Link> link = links.find(idAt(row))) {
            const QString message = m_md.AbrirLink(link->direccion, link->navegador);
            if (!message.isEmpty())
                m_md.platform().showInformation(message);
        }
    }
}

void TFormComprobarEnlaces::BotEditarClick()
{
    const QList<int> rows = chosenRows();
    // m_edit returns true only when the user stored the link. Otherwise nothing is marked as
    // changed.
    if (rows.size() != 1 || !m_edit(idAt(rows.first())))
        return;
    Cambiado = true;
    // The link is read again after the edit so the row shows the stored title and address. The
    // Resultado cell keeps the old verdict.
    if (const std::optional<Link> link = LinkTable(m_md.Enlaces()).find(idAt(rows.first()))) {
        TablaFallos->item(rows.first(), Titulo)->setText(link->titulo);
        TablaFallos->item(rows.first(), Direccion)->setText(link->direccion);
    }
}

void TFormComprobarEnlaces::BotBorrarClick()
{
    const QList<int> rows = chosenRows();
    if (rows.isEmpty())
        return;
    // For one row the question names the link's title; for more it gives the count.
    const QString question = rows.size() == 1
        ? QStringLiteral("¿Seguro que quieres borrar el enlace: ")
            + TablaFallos->item(rows.first(), Titulo)->text() + QStringLiteral(" ?")
        : QStringLiteral("¿Seguro que quieres los %1 enlaces seleccionados?").arg(rows.size());
    if (!m_md.platform().confirm(question))
        return;
    // The ids are read from the table before anything is removed, because idAt needs the rows to
    // be there.
    QList<qint64> ids;
    for (const int row : rows)
        ids << idAt(row);
    LinkOperations(m_md).remove(ids);
    Cambiado = true;
    // Rows are removed from the bottom up. For rows 2 and 5, removing 5 and then 2 is correct,
    // whereas removing 2 first would turn the old row 5 into row 4.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        TablaFallos->removeRow(*row);
}

void TFormComprobarEnlaces::BotNuevaDireccionClick()
{
    // Only the chosen rows with a non-empty new address are used. Each one becomes a Moved result
    // holding its current address, no detail and the new address, for storeNewAddresses.
    QList<int> rows;
    QList<CheckResult> moved;
    for (const int row : chosenRows()) {
        const QString address = TablaFallos->item(row, NuevaDireccion)->text();
        if (address.isEmpty())
            continue;
        rows << row;
        moved.append({idAt(row), TablaFallos->item(row, Direccion)->text(), Verdict::Moved, {}, address});
    }
    LinkCheck::storeNewAddresses(m_md, moved);
    // Cambiado never goes back to false here. It becomes true only when at least one address was
    // stored.
    Cambiado = Cambiado || !moved.isEmpty();
    // The stored rows leave the table from the bottom up, for the same reason as in
    // BotBorrarClick.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        TablaFallos->removeRow(*row);
}

void TFormComprobarEnlaces::reject()
{
    // Esc or the window's close while a check runs only stops the check and keeps the dialog open.
    // Once no check runs, it closes as usual.
    if (m_checker.isRunning()) {
        m_checker.stop();
        return;
    }
    QDialog::reject();
}
