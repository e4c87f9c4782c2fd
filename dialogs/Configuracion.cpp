/*
 * Shows the stored Settings row as two numeric boxes and eight check boxes, and writes it back
 * when ✔ is pressed. loadRow fills the controls and disables ✔ and ✖; any edit or click by the
 * user enables them through setPending. An event filter on the numeric boxes lets only digits be
 * typed and turns Enter into a move to the next control. postRow checks both numbers with
 * checkedNumber, which throws an AppError that leaves the dialog open. Restaurar writes the
 * defaults and closes the dialog.
 */
#include "dialogs/Configuracion.h"

#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "components/SiguienteControl.h"
#include "platform/AppError.h"
#include "store/MDatos.h"
#include "store/SettingsTable.h"
#include "store/TextUtils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// A check box whose caption stands at the left of its box.
QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QLabel* note(const QString& text, QWidget* parent)
{
    // Example: a 10-point font becomes 8.5 points; the text is drawn in teal.
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    QPalette teal = label->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    label->setPalette(teal);
    return label;
}

} // namespace

TFormConfiguracion::TFormConfiguracion(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
{
    setObjectName(QStringLiteral("FormConfiguracion"));
    setWindowTitle(QStringLiteral("Configuración General"));
    buildControls();
    loadRow();
}

void TFormConfiguracion::buildControls()
{
    Panel1 = named(new QWidget(this), "Panel1");
    DBTiempo = named(new QLineEdit(Panel1), "DBTiempo");
    CKBuscauto = checkBox("CKBuscauto", QStringLiteral("Buscar automáticamente mientras se escribe"), Panel1);
    CKBuscarDireccion
        = checkBox("CKBuscarDireccion", QStringLiteral("Buscar también en el texto del enlace"), Panel1);
    // Created in the order the boxes stand, which is the order Tab follows.
    CKBusquedaFlexible = checkBox("CKBusquedaFlexible",
        QStringLiteral("Búsqueda flexible (sin acentos y palabras en cualquier orden)"), Panel1);
    CKFavoritossihay
        = checkBox("CKFavoritossihay", QStringLiteral("Iniciar en carpeta favoritos si los hay"), Panel1);
    DBNumMaxAbrir = named(new QLineEdit(Panel1), "DBNumMaxAbrir");
    CKGuardarSalir = checkBox("CKGuardarSalir", QStringLiteral("Recordar posición al salir"), Panel1);
    CKBorrarCarpetas
        = checkBox("CKBorrarCarpetas", QStringLiteral("Permitir borrado físico de carpetas"), Panel1);
    CKPortainicio = checkBox("CKPortainicio", QStringLiteral("Borrar Portapapeles al iniciar"), Panel1);
    CKPortafin = checkBox("CKPortafin", QStringLiteral("Borrar Portapapeles al salir"), Panel1);
    // The ✔ and ✖ buttons start disabled and are enabled only after an edit, through setPending.
    m_post = named(new QPushButton(QStringLiteral("✔"), Panel1), "BotGuardarRegistro");
    m_post->setToolTip(QStringLiteral("Guardar"));
    m_cancel = named(new QPushButton(QStringLiteral("✖"), Panel1), "BotCancelarEdicion");
    m_cancel->setToolTip(QStringLiteral("Cancelar"));
    BotRestaurarValores
        = flatButton("BotRestaurarValores", QStringLiteral("Restaurar valores por defecto"), Panel1);
    // With no focus policy, Tab skips the flat restore button and goes from box to box.
    BotRestaurarValores->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* button : {m_post, m_cancel})
        button->setAutoDefault(false);
    for (QLineEdit* number : {DBTiempo, DBNumMaxAbrir}) {
        number->setFixedWidth(80);
        // Both numeric boxes send their keys to eventFilter below.
        number->installEventFilter(this);
    }

    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(new QLabel(QStringLiteral("Nº de segundos para el cierre automático"), Panel1), 0, 0);
    grid->addWidget(DBTiempo, 0, 1);
    grid->addWidget(note(QStringLiteral("(0 no se cierra)"), Panel1), 0, 2);
    // Layout: row 0 holds the time; rows 1–4 the first four boxes; row 5 the maximum with its
    // note; rows 6–9 the other boxes; row 10 stretches; row 11 holds the buttons.
    int row = 1;
    for (QCheckBox* box : {CKBuscauto, CKBuscarDireccion, CKBusquedaFlexible, CKFavoritossihay})
        grid->addWidget(box, row++, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Nº máximo de enlaces para abrir a la vez"), Panel1), row, 0);
    grid->addWidget(DBNumMaxAbrir, row, 1);
    grid->addWidget(note(QStringLiteral("(Mínimo 1, se aconseja no más de 5)"), Panel1), row++, 2);
    for (QCheckBox* box : {CKGuardarSalir, CKBorrarCarpetas, CKPortainicio, CKPortafin})
        grid->addWidget(box, row++, 0, 1, 2, Qt::AlignLeft);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BotRestaurarValores);
    bottom->addStretch();
    bottom->addWidget(m_post);
    bottom->addWidget(m_cancel);
    grid->setRowStretch(row++, 1);
    grid->addLayout(bottom, row, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    setFixedSize(607, 400);

    Platform& platform = m_md.platform();
    connect(
        m_post, &QPushButton::clicked, this, [this, &platform] { guarded(platform, [this] { postRow(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BotRestaurarValores, &QPushButton::clicked, this,
        [this, &platform] { guarded(platform, [this] { BotRestaurarValoresClick(); }); });
    // textEdited and clicked fire only for user actions, not for setText or setChecked, so loadRow
    // does not mark the row as pending.
    for (QLineEdit* number : {DBTiempo, DBNumMaxAbrir})
        connect(number, &QLineEdit::textEdited, this, [this] { setPending(true); });
    for (QCheckBox* box : {CKBuscauto, CKBuscarDireccion, CKBusquedaFlexible, CKFavoritossihay,
             CKGuardarSalir, CKBorrarCarpetas, CKPortainicio, CKPortafin})
        connect(box, &QCheckBox::clicked, this, [this] { setPending(true); });
}

void TFormConfiguracion::showEvent(QShowEvent* event)
{
    // The scheme's background is applied once the base class has handled the show, and the focus
    // starts on the time box.
    QDialog::showEvent(event);
    guarded(m_md.platform(), [this] { SchemeColours(m_md.colores).background({Panel1}); });
    DBTiempo->setFocus();
}

bool TFormConfiguracion::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are filtered; all other events go on to the base class.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter moves the focus to the next control and is consumed there, so it does not reach the
    // dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SiguienteControl(static_cast<QWidget*>(watched));
        return true;
    }
    // Typed characters other than digits are swallowed, with cut, copy and paste by Ctrl;
    // keys that type nothing (Delete, Home, End, the arrows, Ctrl+A) do their usual work.
    const QString text = key->text();
    // Only a single character from 0 to 9 counts as a digit.
    const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
    const bool clipboard = key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)
        || key->matches(QKeySequence::Paste);
    const bool typesNothing
        = text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier);
    // Returning true swallows the key. "a" is swallowed; "5" passes; Ctrl+V is swallowed as a
    // clipboard key; Delete types nothing and passes.
    return clipboard || (!digit && !typesNothing);
}

void TFormConfiguracion::loadRow()
{
    Settings row;
    SettingsTable(m_md.Enlaces()).load(row);
    DBTiempo->setText(QString::number(row.tiempo));
    DBNumMaxAbrir->setText(QString::number(row.nummaxabrir));
    const std::pair<QCheckBox*, bool> boxes[]
        = {{CKBuscauto, row.buscauto}, {CKBuscarDireccion, row.buscardireccion},
            {CKFavoritossihay, row.favoritossihay}, {CKGuardarSalir, row.guardaSalir},
            {CKBorrarCarpetas, row.BorrarCarpetas}, {CKPortainicio, row.BorrarInicioClipBoard},
            {CKPortafin, row.BorrarFinClipBoard}, {CKBusquedaFlexible, row.busquedaflexible}};
    for (const auto& [box, ticked] : boxes)
        box->setChecked(ticked);
    // The controls now show the stored values, so there is nothing to save or cancel.
    setPending(false);
}

void TFormConfiguracion::setPending(bool pending)
{
    m_post->setEnabled(pending);
    m_cancel->setEnabled(pending);
}

void TFormConfiguracion::ConstantesBeforePost()
{
    // This only rewrites what the boxes show. postRow has already read its numbers before it calls
    // this.
    if (DBTiempo->text().isEmpty())
        DBTiempo->setText(QStringLiteral("0"));
    if (TextoANumero(DBNumMaxAbrir->text()) < 1)
        DBNumMaxAbrir->setText(QStringLiteral("1"));
}

int TFormConfiguracion::checkedNumber(QLineEdit* box, const QString& field)
{
    // Text can arrive by the context menu's "Pegar" too: a value the next start would
    // refuse is never written.
    bool ok = false;
    const QString text = box->text().trimmed();
    // toInt accepts a sign or rejects an overflow on its own, and the digit test also refuses a
    // sign. Example: "-3" parses, but "-" is not a digit, so it throws; "99999999999" fails toInt.
    const int number = text.toInt(&ok);
    const bool digits
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (ok && digits)
        return number;
    // The rejected text is selected in its box, so the user can retype it after reading the
    // message.
    box->setFocus();
    box->selectAll();
    throw AppError(QStringLiteral("«%1» no es válido en «%2»: escriba un número entero de 0 a %3.")
                       .arg(box->text(), field)
                       .arg(std::numeric_limits<int>::max()));
}

void TFormConfiguracion::postRow()
{
    // An empty box stores 0 for the time and 1 for the maximum without being checked. Any other
    // text goes through checkedNumber, and a throw stops here before anything is saved.
    const int tiempo = DBTiempo->text().trimmed().isEmpty()
        ? 0
        : checkedNumber(DBTiempo, QStringLiteral("Nº de segundos para el cierre automático"));
    const int nummaxabrir = DBNumMaxAbrir->text().trimmed().isEmpty()
        ? 1
        : checkedNumber(DBNumMaxAbrir, QStringLiteral("Nº máximo de enlaces para abrir a la vez"));
    ConstantesBeforePost();
    Settings row;
    row.tiempo = tiempo;
    // Example: "0" passes checkedNumber as 0 and is stored as 1.
    row.nummaxabrir = std::max(nummaxabrir, 1);
    row.buscauto = CKBuscauto->isChecked();
    row.buscardireccion = CKBuscarDireccion->isChecked();
    row.favoritossihay = CKFavoritossihay->isChecked();
    row.guardaSalir = CKGuardarSalir->isChecked();
    row.BorrarCarpetas = CKBorrarCarpetas->isChecked();
    row.BorrarInicioClipBoard = CKPortainicio->isChecked();
    row.BorrarFinClipBoard = CKPortafin->isChecked();
    row.busquedaflexible = CKBusquedaFlexible->isChecked();
    // Only after the row is saved does the dialog close with accept.
    SettingsTable(m_md.Enlaces()).saveSettings(row);
    accept();
}

void TFormConfiguracion::BotRestaurarValoresClick()
{
    // The defaults are written, loaded into the controls, and the dialog then closes as accepted.
    SettingsTable(m_md.Enlaces()).restoreDefaults();
    loadRow();
    accept();
}
