/*
 * A fixed-size dialog for picking a group. Typing in the search box refills the list from the
 * group table. A double click, Enter in the list, or Enter in the box when exactly one group is
 * listed chooses the selected group, stores its code and name joined by a hyphen in GrupoElegido,
 * and accepts the dialog. The new-group button runs TFormAltaGrupos and accepts with whatever
 * group it created. Keyboard moves between box and list go through an event filter installed on
 * both.
 */
#include "groups/BuscarGrupos.h"

#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "components/UpperCaseValidator.h"
#include "groups/AltaGrupos.h"
#include "groups/GroupList.h"
#include "store/GroupTable.h"
#include "store/MDatos.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TFormBuscarGrupos::TFormBuscarGrupos(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , m_panel(new QWidget(this))
    , EBuscarGrupo(new QLineEdit(m_panel))
    , BotNuevo(new QPushButton(m_panel))
    , DBGrid1(new GroupList(this))
{
    setObjectName(QStringLiteral("FormBuscarGrupos"));
    m_panel->setObjectName(QStringLiteral("Panel1"));
    setWindowTitle(QStringLiteral("Selección de grupo "));
    EBuscarGrupo->setObjectName(QStringLiteral("EBuscarGrupo"));
    // The validator is parented to the edit, so Qt deletes it along with the edit.
    EBuscarGrupo->setValidator(new UpperCaseValidator(EBuscarGrupo));
    BotNuevo->setObjectName(QStringLiteral("BotNuevo"));
    BotNuevo->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    BotNuevo->setToolTip(QStringLiteral("Crear un nuevo grupo"));
    // Because the button is not auto-default, Enter while it has focus does not act as the
    // dialog's default button.
    BotNuevo->setAutoDefault(false);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    auto* top = new QGridLayout(m_panel);
    top->addWidget(new QLabel(QStringLiteral("Buscar grupo:"), m_panel), 0, 0);
    top->addWidget(EBuscarGrupo, 0, 1);
    top->addWidget(BotNuevo, 0, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addWidget(DBGrid1, 1);
    setFixedSize(460, 420);

    // Every change to the text re-runs the search, wrapped in guarded with the platform object.
    connect(EBuscarGrupo, &QLineEdit::textChanged, this,
        [this] { guarded(m_md.platform(), [this] { Buscar(); }); });
    connect(BotNuevo, &QPushButton::clicked, this, [this] { CrearNuevoGrupo2(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Elegir(); });
    // These filters route key presses through eventFilter; without them, Down and Enter would
    // reach the widgets unchanged.
    EBuscarGrupo->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

void TFormBuscarGrupos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Colours and the full group list are reloaded on every showing, so a reopened dialog lists
    // all groups again whatever was searched before.
    guarded(m_md.platform(), [this] {
        const SchemeColours colours(m_md.colores);
        colours.background({m_panel, DBGrid1});
        colours.edit({EBuscarGrupo});
        DBGrid1->setGroups(GroupTable(m_md.Enlaces()).select(GroupQueries::todos()));
    });
    EBuscarGrupo->setFocus();
}

bool TFormBuscarGrupos::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than key presses go straight to the base class.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == EBuscarGrupo && key == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (watched == EBuscarGrupo && enter) {
        // Enter in the box chooses only when exactly one group is listed, and the key is swallowed
        // either way.
        if (DBGrid1->count() == 1) {
            DBGrid1->setFocus();
            Elegir();
        }
        return true;
    }
    if (watched == DBGrid1 && enter) {
        Elegir();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormBuscarGrupos::Buscar()
{
    // A search that fails leaves the list empty.
    DBGrid1->setGroups({});
    DBGrid1->setGroups(GroupTable(m_md.Enlaces()).select(GroupQueries::seleccion(EBuscarGrupo->text())));
}

void TFormBuscarGrupos::Elegir()
{
    // With no group selected, nothing happens and the dialog stays open.
    if (const std::optional<Group> group = DBGrid1->group()) {
        GrupoElegido = group->codgrupo + u'-' + group->nomgrupo;
        accept();
    }
}

void TFormBuscarGrupos::CrearNuevoGrupo2()
{
    TFormAltaGrupos alta(m_md, this);
    // GrupoCreado is cleared before the run, so an empty value afterwards means no group was made
    // and this dialog stays open.
    alta.GrupoCreado.clear();
    m_md.platform().runModal(alta);
    GrupoElegido = alta.GrupoCreado;
    if (!GrupoElegido.isEmpty())
        accept();
}
