/*
 * Lets the user pick colours for the title, button, message, hint, edit field and background on a
 * preview panel, and stores them. A double click, or Space or Enter on a focused sample, opens the
 * platform's colour picker. The chosen colour is painted on that sample's palette, and its text
 * goes into m_pending. PonerColores, run on each show, repaints the preview from the stored
 * colours and copies them into m_pending. Guardar commits m_pending to m_md and closes, and
 * Restaurar brings back the defaults and repaints.
 */
#include "dialogs/ManColores.h"

#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "components/UpperCaseValidator.h"
#include "platform/Platform.h"
#include "store/ColourText.h"
#include "store/MDatos.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QString textOf(const QColor& colour)
{
    // Only red, green and blue reach ColourText; alpha is dropped.
    return ColourText::toText(ColourText::rgb(colour.red(), colour.green(), colour.blue()));
}

} // namespace

TFormManColores::TFormManColores(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
{
    setObjectName(QStringLiteral("FormManColores"));
    setWindowTitle(QStringLiteral("Mantenimiento de colores"));
    buildControls();
}

void TFormManColores::buildControls()
{
    PanelColorFondo = named(new QFrame(this), "PanelColorFondo");
    PanelColorFondo->setFixedHeight(234);
    LTitulo = named(new QLabel(QStringLiteral("TITULOS"), PanelColorFondo), "LTitulo");
    QFont large = LTitulo->font();
    large.setBold(true);
    large.setPixelSize(22);
    LTitulo->setFont(large);
    Boton = flatButton("Boton", QStringLiteral("Botones"), PanelColorFondo);
    Boton->setToolTip(QStringLiteral("Muestra pantalla para seleccionar grupo"));
    QFont bold = Boton->font();
    bold.setBold(true);
    Boton->setFont(bold);
    LMensaje = named(new QLabel(QStringLiteral("Mensajes"), PanelColorFondo), "LMensaje");
    LMensaje->setFont(bold);
    LSugerencia = named(new QLabel(QStringLiteral("Sugerencias o ayudas"), PanelColorFondo), "LSugerencia");
    EEdicion = named(new QLineEdit(PanelColorFondo), "EEdicion");
    // The edit sample uses the same upper-case validator as a real edit field would.
    EEdicion->setValidator(new UpperCaseValidator(EEdicion));
    EEdicion->setToolTip(QStringLiteral("Introduce texto para buscar coincidencias con enlaces"));
    EEdicion->setFixedWidth(260);
    Panel1 = named(new QWidget(this), "Panel1");
    BotGuardarColores = named(new QPushButton(QStringLiteral("Guardar"), Panel1), "BotGuardarColores");
    SpeedButton2 = named(new QPushButton(QStringLiteral("Restaurar"), Panel1), "SpeedButton2");
    for (QPushButton* button : {BotGuardarColores, SpeedButton2})
        button->setAutoDefault(false);

    auto* preview = new QGridLayout(PanelColorFondo);
    preview->addWidget(LTitulo, 0, 0, 1, 2);
    preview->addWidget(Boton, 1, 0, Qt::AlignLeft);
    preview->addWidget(LMensaje, 2, 0);
    preview->addWidget(LSugerencia, 3, 0);
    LEdicion = named(new QLabel(QStringLiteral("Campo edición"), PanelColorFondo), "LEdicion");
    preview->addWidget(LEdicion, 4, 0);
    preview->addWidget(EEdicion, 5, 0, Qt::AlignLeft);
    auto* bottom = new QGridLayout(Panel1);
    bottom->addWidget(new QLabel(QStringLiteral("Haga doble click sobre el elemento"), Panel1), 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("deseado y seleccione color en la paleta"), Panel1), 1, 0);
    bottom->addWidget(BotGuardarColores, 0, 1, 2, 1);
    bottom->addWidget(SpeedButton2, 0, 2, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelColorFondo);
    layout->addWidget(Panel1);
    setFixedSize(522, 293);

    Platform& platform = m_md.platform();
    connect(BotGuardarColores, &QPushButton::clicked, this,
        [this, &platform] { guarded(platform, [this] { BotGuardarColoresClick(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
        [this, &platform] { guarded(platform, [this] { SpeedButton2Click(); }); });
    // Boton is not filtered: its own clicked signal, which Space also triggers, picks the button's
    // text colour.
    connect(Boton, &QPushButton::clicked, this, [this] {
        if (const std::optional<QColor> colour = chooseColour()) {
            setColour(Boton, QPalette::ButtonText, *colour);
            m_pending.ColorBoton = textOf(*colour);
            VerResultado();
        }
    });
    // The event filter handles focus frames, clicks and keys on these samples.
    for (QWidget* watched : {static_cast<QWidget*>(PanelColorFondo), static_cast<QWidget*>(LTitulo),
             static_cast<QWidget*>(LMensaje), static_cast<QWidget*>(LSugerencia),
             static_cast<QWidget*>(EEdicion), static_cast<QWidget*>(LEdicion)})
        watched->installEventFilter(this);
    // Every sample the mouse chooses can be chosen from the keyboard too, in the order shown.
    for (QWidget* sample :
        {static_cast<QWidget*>(PanelColorFondo), static_cast<QWidget*>(LTitulo), static_cast<QWidget*>(Boton),
            static_cast<QWidget*>(LMensaje), static_cast<QWidget*>(LSugerencia),
            static_cast<QWidget*>(LEdicion), static_cast<QWidget*>(EEdicion)})
        sample->setFocusPolicy(Qt::StrongFocus);
    // The tab order follows the samples from top to bottom, as the earlier comment states.
    setTabOrder(PanelColorFondo, LTitulo);
    setTabOrder(LTitulo, Boton);
    setTabOrder(Boton, LMensaje);
    setTabOrder(LMensaje, LSugerencia);
    setTabOrder(LSugerencia, LEdicion);
    setTabOrder(LEdicion, EEdicion);
}

void TFormManColores::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so colours picked but not saved in an earlier showing are dropped.
    guarded(m_md.platform(), [this] { PonerColores(); });
}

void TFormManColores::PonerColores()
{
    // Names are kept as they are (a system colour stays one) until the user picks a colour.
    m_pending = m_md.colores;
    // The preview is painted from the stored colours, not from m_pending.
    const SchemeColours colours(m_md.colores);
    colours.background({PanelColorFondo, LTitulo, LMensaje, LSugerencia});
    colours.title({LTitulo});
    colours.button({Boton});
    colours.message({LMensaje});
    colours.hint({LSugerencia});
    colours.edit({EEdicion});
}

namespace {

// Space or Enter on a sample that has the focus does what a click on it does.
bool choosesByKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool TFormManColores::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A sample with the focus shows it with a dashed frame.
    if (auto* sample = qobject_cast<QFrame*>(watched);
        sample && watched != EEdicion && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        sample->setFrameStyle(type == QEvent::FocusIn ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        return QDialog::eventFilter(watched, event);
    }
    // Space and Enter in the edit sample keep their usual work, so keys alone never pick a colour
    // there.
    const bool byKey = choosesByKey(event) && watched != EEdicion;
    // Picking on the panel sets the background colour and repaints the labels to match through
    // VerResultado.
    if (watched == PanelColorFondo && (type == QEvent::MouseButtonDblClick || byKey)) {
        if (const std::optional<QColor> colour = chooseColour()) {
            setColour(PanelColorFondo, QPalette::Window, *colour);
            m_pending.ColorFondo = textOf(*colour);
            VerResultado();
        }
        // The event is consumed even when the picker is cancelled.
        return true;
    }
    // An element takes its own clicks, double ones too: none reaches the background.
    if (watched == PanelColorFondo
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && !byKey))
        return QDialog::eventFilter(watched, event);
    const std::optional<QColor> colour = chooseColour();
    // A cancelled picker changes nothing but still consumes the event.
    if (!colour)
        return true;
    // The LEdicion label picks the edit box's background (Base), not its own colour.
    if (watched == EEdicion || watched == LEdicion) {
        setColour(EEdicion, QPalette::Base, *colour);
        m_pending.ColorEdicion = textOf(*colour);
    } else if (watched == LSugerencia) {
        setColour(LSugerencia, QPalette::WindowText, *colour);
        // The hint keeps the panel's current background on its own Window role, so it needs no
        // VerResultado.
        setColour(LSugerencia, QPalette::Window, colourOf(PanelColorFondo, QPalette::Window));
        m_pending.ColorSugerencia = textOf(*colour);
    } else {
        setColour(static_cast<QWidget*>(watched), QPalette::WindowText, *colour);
        (watched == LTitulo ? m_pending.ColorTitulo : m_pending.ColorMensaje) = textOf(*colour);
        VerResultado();
    }
    return true;
}

std::optional<QColor> TFormManColores::chooseColour()
{
    // The picker opens on the last chosen colour. A cancel leaves m_lastChosen as it was.
    const std::optional<QColor> chosen = m_md.platform().pickColour(m_lastChosen);
    if (chosen)
        m_lastChosen = *chosen;
    return chosen;
}

void TFormManColores::setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    // Background filling is switched on once a Window colour is set and is never switched off
    // here. Without it, a label would not paint its own background.
    widget->setAutoFillBackground(widget->autoFillBackground() || role == QPalette::Window);
}

QColor TFormManColores::colourOf(const QWidget* widget, QPalette::ColorRole role) const
{
    return widget->palette().color(role);
}

void TFormManColores::VerResultado()
{
    // The three labels take the panel's background so they do not stand out from it.
    const QColor background = colourOf(PanelColorFondo, QPalette::Window);
    for (QWidget* sample : {LTitulo, LMensaje, LSugerencia})
        setColour(sample, QPalette::Window, background);
}

void TFormManColores::BotGuardarColoresClick()
{
    // m_pending becomes the live colours before GuardarColores stores them.
    m_md.colores = m_pending;
    m_md.GuardarColores();
    accept();
}

void TFormManColores::SpeedButton2Click()
{
    // The defaults replace m_md's colours. PonerColores then repaints the preview and resets
    // m_pending, and the dialog stays open.
    m_md.ColoresPredeterminados();
    PonerColores();
}
