/*
 * Finds sets of links that lead to the same page and shows each set as a ticked tree branch. Each
 * link is a child of its branch, with one child ticked as the link to keep. Ticking a child
 * unticks its siblings through keepOnly. Fusionar turns the ticked branches into Merge records,
 * asks for confirmation, runs Duplicates::merge, adds the number of removed links to Quitados and
 * searches again so the tree shows what remains.
 */
#include "dialogs/Duplicados.h"

#include "components/Controls.h"
#include "components/Guarded.h"
#include "platform/Platform.h"
#include "store/MDatos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The link id is kept on the Titulo column of each child item.
constexpr int IdRole = Qt::UserRole;

// The order matches the header labels set in the constructor.
enum Column { Titulo, Direccion, Grupo, Prioridad, Favorito, Modificado };

} // namespace

TFormDuplicados::TFormDuplicados(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , LResumen(named(new QLabel(this), "LResumen"))
    , ArbolDuplicados(named(new QTreeWidget(this), "ArbolDuplicados"))
    , BotFusionar(named(new QPushButton(QStringLiteral("Fusionar"), this), "BotFusionar"))
    , BotCerrar(named(new QPushButton(QStringLiteral("Cerrar"), this), "BotCerrar"))
{
    setObjectName(QStringLiteral("FormDuplicados"));
    setWindowTitle(QStringLiteral("Enlaces repetidos"));
    ArbolDuplicados->setHeaderLabels(
        {QStringLiteral("Título"), QStringLiteral("Dirección"), QStringLiteral("Grupo"),
            QStringLiteral("Prioridad"), QStringLiteral("Favorito"), QStringLiteral("Modificado")});
    ArbolDuplicados->setToolTip(
        QStringLiteral("Se fusionan los grupos marcados; de cada uno se conserva el "
                       "enlace marcado, con la marca de favorito y la prioridad más alta"));
    ArbolDuplicados->header()->resizeSection(Titulo, 260);
    ArbolDuplicados->header()->resizeSection(Direccion, 320);
    BotFusionar->setToolTip(QStringLiteral("Deja un solo enlace de cada grupo marcado"));
    BotCerrar->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BotFusionar);
    buttons->addWidget(BotCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LResumen);
    layout->addWidget(ArbolDuplicados);
    layout->addLayout(buttons);
    resize(900, 520);

    // Only a child's Titulo tick turning on calls keepOnly. Unticking the kept child does nothing
    // here, so a set can end with no kept link.
    connect(ArbolDuplicados, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == Titulo && item->parent() && item->checkState(Titulo) == Qt::Checked)
            keepOnly(item);
    });
    connect(BotFusionar, &QPushButton::clicked, this,
        [this] { guarded(m_md.platform(), [this] { BotFusionarClick(); }); });
    connect(BotCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // The tree is filled before the dialog is shown.
    search();
}

void TFormDuplicados::search()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<DuplicateSet> sets;
    // The wait cursor is restored whether or not find throws; an exception is rethrown once the
    // cursor is back.
    try {
        sets = Duplicates::find(m_md.Enlaces(), m_md.platform().variables());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    present(sets);
}

void TFormDuplicados::present(const QList<DuplicateSet>& sets)
{
    // Blocking signals keeps the ticks set while filling the tree from reaching the itemChanged
    // handler and keepOnly.
    const QSignalBlocker blocker(ArbolDuplicados);
    ArbolDuplicados->clear();
    qsizetype extra = 0;
    for (const DuplicateSet& set : sets) {
        // A set of n links has n−1 extra links. Example: sets of 3 and 2 links give 3 extra.
        extra += set.size() - 1;
        auto* top = new QTreeWidgetItem(ArbolDuplicados, {QStringLiteral("%1 enlaces").arg(set.size())});
        top->setCheckState(Titulo, Qt::Checked);
        // The branch row shows the size of the set and the address of its first link.
        top->setText(Direccion, set.first().direccion);
        for (const DuplicateLink& link : set) {
            auto* item = new QTreeWidgetItem(top,
                {link.titulo, link.direccion, link.codgrupo, link.prioridad,
                    link.favourite ? QStringLiteral("*") : QString(),
                    QLocale().toString(link.fechahora, QLocale::ShortFormat)});
            item->setData(Titulo, IdRole, link.id);
            // The first link of each set starts ticked as the one to keep.
            item->setCheckState(Titulo, item == top->child(0) ? Qt::Checked : Qt::Unchecked);
        }
        top->setExpanded(true);
    }
    LResumen->setText(sets.isEmpty()
            ? QStringLiteral("No hay enlaces repetidos.")
            : QStringLiteral(
                "Hay %1 grupos de enlaces que llevan a la misma página (%2 enlaces de más). De cada "
                "grupo se conserva el enlace marcado.")
                  .arg(sets.size())
                  .arg(extra));
    BotFusionar->setEnabled(!sets.isEmpty());
}

void TFormDuplicados::keepOnly(QTreeWidgetItem* kept)
{
    // setCheckState emits itemChanged again, so signals are blocked to keep this from calling
    // itself.
    const QSignalBlocker blocker(ArbolDuplicados);
    QTreeWidgetItem* set = kept->parent();
    for (int i = 0; i < set->childCount(); ++i)
        set->child(i)->setCheckState(Titulo, set->child(i) == kept ? Qt::Checked : Qt::Unchecked);
}

QList<Duplicates::Merge> TFormDuplicados::chosenMerges() const
{
    // Only ticked branches count. The ticked child becomes kept and every other child goes into
    // others; a branch is added only when its kept id is non-zero.
    QList<Duplicates::Merge> merges;
    for (int i = 0; i < ArbolDuplicados->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* set = ArbolDuplicados->topLevelItem(i);
        if (set->checkState(Titulo) != Qt::Checked)
            continue;
        Duplicates::Merge merge;
        for (int j = 0; j < set->childCount(); ++j) {
            const qint64 id = set->child(j)->data(Titulo, IdRole).toLongLong();
            if (set->child(j)->checkState(Titulo) == Qt::Checked)
                merge.kept = id;
            else
                merge.others << id;
        }
        if (merge.kept != 0)
            merges << merge;
    }
    return merges;
}

void TFormDuplicados::BotFusionarClick()
{
    const QList<Duplicates::Merge> merges = chosenMerges();
    Platform& platform = m_md.platform();
    if (merges.isEmpty()) {
        platform.showInformation(QStringLiteral("No hay ningún grupo marcado con un enlace que conservar."));
        return;
    }
    // Example: two sets of 3 links, keeping one link in each, remove 4 links.
    int removed = 0;
    for (const Duplicates::Merge& merge : merges)
        removed += int(merge.others.size());
    if (!platform.confirm(
            QStringLiteral("¿Seguro que quieres fusionar %1 grupos y borrar %2 enlaces repetidos?")
                .arg(merges.size())
                .arg(removed)))
        return;
    // After the merge, the catalogue is searched again so that the merged sets drop out of the
    // tree.
    Duplicates::merge(m_md, merges);
    Quitados += removed;
    platform.showInformation(QStringLiteral("Se han borrado %1 enlaces repetidos.").arg(removed));
    search();
}
