/*
 * Asks for a priority from 0 to 999 and leaves it in PrioridadElegida, or clears that when the box
 * is rejected. Keys pressed in the edit box go through eventFilter before the box sees them: Enter
 * or a full stop assigns, and printable non-digits are swallowed. holdToPriority covers pasted and
 * dropped text. The scheme colours are applied on every show.
 */
#include "dialogs/AsignaPrioridad.h"

#include "components/Guarded.h"
#include "components/PriorityKeys.h"
#include "components/SchemeColours.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormAsignaPrioridad::TFormAsignaPrioridad(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , m_panel(new QWidget(this))
    , EPrioridad(new QLineEdit(m_panel))
    , Label2(new QLabel(QStringLiteral("Número entre 0 y 999"), m_panel))
    , Label3(new QLabel(QStringLiteral("A prioridad más alta se visualiza en mejores posiciones"), m_panel))
    , BotOK(new QPushButton(QStringLiteral("&Asignar"), m_panel))
    , BotCancelar(new QPushButton(QStringLiteral("&Cancelar"), m_panel))
{
    setObjectName(QStringLiteral("FormAsignaPrioridad"));
    setWindowTitle(QStringLiteral("Asignar prioridad"));
    EPrioridad->setObjectName(QStringLiteral("EPrioridad"));
    holdToPriority(EPrioridad);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    BotOK->setObjectName(QStringLiteral("BotOK"));
    BotCancelar->setObjectName(QStringLiteral("BotCancelar"));
    // With no auto-default button, Return in the edit box is left to the filter and does not click
    // a focused button.
    for (QPushButton* button : {BotOK, BotCancelar})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(m_panel);
    grid->addWidget(new QLabel(QStringLiteral("Prioridad;"), m_panel), 0, 0);
    grid->addWidget(EPrioridad, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Label3, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BotOK);
    buttons->addWidget(BotCancelar);
    grid->addLayout(buttons, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    setFixedSize(400, 120);

    connect(BotOK, &QPushButton::clicked, this, [this] { BotOKClick(); });
    connect(BotCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Any rejection, whether by Cancel, Esc or the window's close button, clears the result, so
    // the caller sees it empty.
    connect(this, &QDialog::rejected, this, [this] { PrioridadElegida.clear(); });
    EPrioridad->installEventFilter(this);
}

void TFormAsignaPrioridad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A bad scheme colour throws from the SchemeColours constructor, so none of the four
    // colourings is applied; focus is set all the same.
    guarded(m_md.platform(), [this] {
        const SchemeColours colours(m_md.colores);
        colours.background({m_panel, Label2, Label3});
        colours.hint({Label2, Label3});
        colours.edit({EPrioridad});
        colours.button({BotOK, BotCancelar});
    });
    EPrioridad->setFocus();
}

bool TFormAsignaPrioridad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != EPrioridad || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const PriorityKey kind = priorityKey(*static_cast<QKeyEvent*>(event));
    if (kind == PriorityKey::Enter)
        BotOKClick();
    // Enter and swallowed keys are consumed; only Take keys reach the edit box.
    return kind != PriorityKey::Take;
}

void TFormAsignaPrioridad::BotOKClick()
{
    // An empty box counts as 0.
    if (EPrioridad->text().isEmpty())
        EPrioridad->setText(QStringLiteral("0"));
    // The text is stored after passing through TextoANumero and RellenarCeros with a width of 3.
    PrioridadElegida = RellenarCeros(TextoANumero(EPrioridad->text()), 3);
    accept();
}
