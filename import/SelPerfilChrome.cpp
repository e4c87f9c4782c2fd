/*
 * Shows the browser profiles as a list with a tick box each, all ticked at first, and keeps each
 * profile's path in m_paths at the same row so that Profiles() can map the ticked rows back to
 * files. The import button is visible only while at least one row is ticked. The close button
 * unticks every row before rejecting, so a caller reading Profiles() afterwards gets an empty
 * list. The scheme colours are applied each time the dialog is shown.
 */
#include "import/SelPerfilChrome.h"

#include "components/CheckList.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "store/MDatos.h"

#include <QHBoxLayout>
#include <QListWidget>

TFormSelPerfilChrome::TFormSelPerfilChrome(
    TMD& md, const QList<ProfileChoice>& profiles, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , Panel2(named(new QWidget(this), "Panel2"))
    , ListaChrome(named(new QListWidget(this), "ListaChrome"))
    , BotImportar(flatButton("BotImportar", QStringLiteral("Importar"), Panel2))
    , BotCerrar(flatButton("BotCerrar", QStringLiteral("Cerrar sin importar"), Panel2))
{
    setObjectName(QStringLiteral("FormSelPerfilChrome"));
    setWindowTitle(caption);
    for (const ProfileChoice& profile : profiles) {
        CheckList::add(ListaChrome, profile.label, Qt::Checked);
        // The row just added is the last one, so count() - 1 addresses it; its tooltip shows the
        // full path under the label.
        ListaChrome->item(ListaChrome->count() - 1)->setToolTip(profile.path);
        m_paths << profile.path;
    }
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->addStretch();
    buttons->addWidget(BotImportar);
    buttons->addWidget(BotCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListaChrome, 1);
    layout->addWidget(Panel2);
    setFixedSize(620, 260);

    connect(ListaChrome, &QListWidget::itemChanged, this, [this] { updateImportButton(); });
    // Accepting leaves the ticks as they are, so Profiles() then gives the ticked paths.
    connect(BotImportar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotCerrar, &QPushButton::clicked, this, [this] { BotCerrarClick(); });
}

QStringList TFormSelPerfilChrome::Profiles() const
{
    QStringList paths;
    for (const int row : CheckList::tickedRows(ListaChrome))
        paths << m_paths.at(row);
    return paths;
}

void TFormSelPerfilChrome::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(m_md.platform(), [this] {
        const SchemeColours colours(m_md.colores);
        colours.background({Panel2, ListaChrome});
        colours.button({BotImportar, BotCerrar});
    });
}

void TFormSelPerfilChrome::updateImportButton()
{
    BotImportar->setVisible(!Profiles().isEmpty());
}

void TFormSelPerfilChrome::BotCerrarClick()
{
    // Unticking comes before reject so that a caller reading Profiles() after the dialog finds it
    // empty and imports nothing.
    CheckList::setAll(ListaChrome, Qt::Unchecked);
    reject();
}
