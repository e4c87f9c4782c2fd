/*
 * Offers a mass erase of links, groups or both, confirmed by typing SEGURO, then compacts the
 * catalogue and reports the space gained. Both boxes start checked on every show, and updateButton
 * keeps the button's caption and enabled state in step with them. The erase is done by
 * CatalogueErase::erase. Compaction runs only when the free space is unknown or at least the
 * catalogue's size before the erase, and its outcome is reported apart from the erase.
 */
#include "dialogs/BorrarBD.h"

#include "catalogue/LinkOperations.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "platform/AppError.h"
#include "platform/Platform.h"
#include "store/MDatos.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Also the caption shown when neither box is checked.
const QString Both = QStringLiteral("ENLACES Y GRUPOS");

QString caption(const QString& word)
{
    return QStringLiteral("BORRAR TODOS LOS\n") + word;
}

QString kilobytes(qint64 bytes)
{
    // Rounds up: 1 byte gives 1 KB, 1024 gives 1 and 1025 gives 2.
    return QString::number((bytes + 1023) / 1024);
}

} // namespace

TFormBorrarBD::TFormBorrarBD(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
    , Panel3(named(new QWidget(this), "Panel3"))
    , CKEnlaces(named(new QCheckBox(QStringLiteral("ENLACES"), Panel3), "CKEnlaces"))
    , CKGrupos(named(new QCheckBox(QStringLiteral("GRUPOS"), Panel3), "CKGrupos"))
    , BotBorrar(named(new QPushButton(Panel3), "BotBorrar"))
{
    setObjectName(QStringLiteral("FormBorrarBD"));
    setWindowTitle(QStringLiteral("Borrado MASIVO de datos"));
    auto* title = named(new QLabel(QStringLiteral("BORRADO MASIVO"), Panel3), "LTitulo");
    QFont large = title->font();
    large.setBold(true);
    large.setPixelSize(20);
    title->setFont(large);
    BotBorrar->setMinimumHeight(56);
    // Not auto-default, so Return does not start the erase.
    BotBorrar->setAutoDefault(false);
    auto* panel = new QVBoxLayout(Panel3);
    panel->addWidget(title, 0, Qt::AlignHCenter);
    panel->addWidget(CKEnlaces);
    panel->addWidget(CKGrupos);
    panel->addWidget(BotBorrar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel3);
    setFixedSize(300, 220);

    for (QCheckBox* box : {CKEnlaces, CKGrupos})
        connect(box, &QCheckBox::clicked, this, [this] { updateButton(); });
    connect(BotBorrar, &QPushButton::clicked, this,
        [this] { guarded(m_md.platform(), [this] { BotBorrarClick(); }); });
}

void TFormBorrarBD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A bad colour skips only the background; the boxes are still reset.
    guarded(m_md.platform(), [this] { SchemeColours(m_md.colores).background({Panel3}); });
    CKEnlaces->setChecked(true);
    CKGrupos->setChecked(true);
    updateButton();
}

QString TFormBorrarBD::choiceWord() const
{
    if (CKEnlaces->isChecked())
        return CKGrupos->isChecked() ? Both : QStringLiteral("ENLACES");
    // Reached with neither box checked too, but the button is disabled then.
    return QStringLiteral("GRUPOS");
}

void TFormBorrarBD::updateButton()
{
    const bool any = CKEnlaces->isChecked() || CKGrupos->isChecked();
    BotBorrar->setEnabled(any);
    // With nothing checked the caption reads as for both, but the button is disabled.
    BotBorrar->setText(caption(any ? choiceWord() : Both));
}

void TFormBorrarBD::BotBorrarClick()
{
    Platform& platform = m_md.platform();
    const QString word = choiceWord();
    const std::optional<QString> answer = platform.inputBox(QStringLiteral("BORRAR TODOS LOS ") + word,
        QStringLiteral("Escriba SEGURO para confirmar "), QString());
    // Cancel, an empty answer or any other text, lowercase "seguro" included, cancels and rejects
    // the box.
    if (answer.value_or(QString()) != QStringLiteral("SEGURO")) {
        platform.showInformation(QStringLiteral("Se ha cancelado la operación de borrar ") + word);
        reject();
        return;
    }
    Database& database = m_md.Enlaces();
    // Measured before the erase: compaction needs free space of about the old size.
    const qint64 before = database.sizeOnDisk();
    CatalogueErase::erase(m_md, CKEnlaces->isChecked(), CKGrupos->isChecked());
    // The erase is done whatever becomes of the compaction, which is told apart.
    QString erased = QStringLiteral("Se han borrado todos los ") + word;
    QString compaction;
    const qint64 available = m_md.platform().freeDiskSpace(database.fileName());
    // A negative value means the free space is unknown and does not stop compaction; a 5000 KB
    // catalogue with 3000 KB free is not compacted.
    if (available >= 0 && available < before) {
        compaction = QStringLiteral("No se ha compactado el catálogo: hacen falta %1 KB libres en el disco y "
                                    "quedan %2 KB.")
                         .arg(kilobytes(before), kilobytes(available));
    } else {
        try {
            // False means compaction was only partial because another copy holds the catalogue;
            // the sizes are still compared.
            if (!database.compact())
                compaction
                    = QStringLiteral("El catálogo no se ha compactado del todo: otra copia de Trevalia lo "
                                     "está leyendo. Ocupará menos cuando se cierren todas.");
            const qint64 after = database.sizeOnDisk();
            // The sizes are reported only when the file has shrunk.
            if (after < before)
                erased += QStringLiteral("\nEl catálogo ocupaba %1 KB y ahora ocupa %2 KB.")
                              .arg(kilobytes(before), kilobytes(after));
        } catch (const AppError& error) {
            compaction = QStringLiteral("No se ha podido compactar el catálogo: ") + error.message();
        }
    }
    // The erase message comes first and the compaction outcome after it, then the box closes
    // accepted.
    platform.showInformation(erased);
    if (!compaction.isEmpty())
        platform.showInformation(compaction);
    accept();
}
