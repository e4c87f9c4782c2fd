/*
 * Builds the about box at a fixed size, fills its texts from the build settings and the open
 * catalogue each time it is shown, and runs the update check. The check downloads the version file
 * into the cache folder through THttpDownload, reads its first word and compares it with the shown
 * version; it may then open the installer address and terminate the program. The download spins
 * its own event loop, so the box can be asked to close during a check: done records the result and
 * stops the download, and the scope guard in ComprobarActualizaciones closes the box once the
 * check has unwound. Mouse presses on the panel and the two links reach eventFilter, which opens
 * an address or closes the box.
 */
#include "dialogs/Acercade.h"

#include "BuildSettings.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/HttpDownload.h"
#include "formats/VersionFile.h"
#include "platform/Platform.h"
#include "store/MDatos.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

namespace {

const QString VersionPath = QStringLiteral("/public/VerTrevalia.txt");
const QString InstallerPath = QStringLiteral("/public/ITrevalia.exe");

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

// A label the user can click, in its own colour.
QLabel* link(const char* name, const QColor& colour, bool underlined, QWidget* parent)
{
    // Created empty; showEvent fills the text each time the box is shown.
    QLabel* clickable = label(name, QString(), parent);
    QPalette palette = clickable->palette();
    palette.setColor(QPalette::WindowText, colour);
    clickable->setPalette(palette);
    QFont font = clickable->font();
    font.setUnderline(underlined);
    clickable->setFont(font);
    clickable->setCursor(Qt::PointingHandCursor);
    return clickable;
}

} // namespace

TFormAcercade::TFormAcercade(TMD& md, QWidget* parent)
    : QDialog(parent)
    , WebSite(QStringLiteral(TREVALIA_WEB_SITE))
    , m_md(md)
    , HttpDownload1(new THttpDownload(this))
{
    setObjectName(QStringLiteral("FormAcercade"));
    setWindowTitle(QStringLiteral("Acerca de ..."));
    buildControls();
}

void TFormAcercade::buildControls()
{
    QFont italic(QStringLiteral("Arial"));
    italic.setPointSize(10);
    italic.setItalic(true);
    // The italic Arial set on the dialog is inherited by its children; the buttons later undo part
    // of it.
    setFont(italic);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);
    setAutoFillBackground(true);

    Panel1 = named(new QWidget(this), "Panel1");
    QPalette tooltip = Panel1->palette();
    // The panel takes the tooltip background colour of the current palette.
    tooltip.setColor(QPalette::Window, tooltip.color(QPalette::ToolTipBase));
    Panel1->setPalette(tooltip);
    Panel1->setAutoFillBackground(true);
    ProductName = label("ProductName", QStringLiteral("TREVALIA"), Panel1);
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Image1 = label("Image1", QString(), Panel1);
    Image1->setPixmap(QPixmap(QStringLiteral(":/trevalia-128.png"))
                          .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    VersionProg = label("VersionProg", QString(), Panel1);
    Fecha = label("Fecha", QString(), Panel1);
    auto* credit = label("LCredito", QStringLiteral("Tu catálogo personal de enlaces"), Panel1);
    credit->setFont(bold);
    DirCorreo = link("DirCorreo", QColor(128, 0, 128), false, Panel1);
    SitioWeb = link("SitioWeb", Qt::blue, true, Panel1);
    BotActualiza = flatButton("BotActualiza", QStringLiteral("Comprobar actualizaciones"), this);
    BotActualiza->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    QFont small = BotActualiza->font();
    small.setPointSize(8);
    small.setItalic(false);
    BotActualiza->setFont(small);
    QPalette navy = BotActualiza->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    BotActualiza->setPalette(navy);
    BotOK = flatButton("BotOK", QStringLiteral(" OK"), this);
    BotOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    QFont boldButton = BotOK->font();
    boldButton.setBold(true);
    BotOK->setFont(boldButton);

    auto* panel = new QGridLayout(Panel1);
    panel->addWidget(ProductName, 0, 0, 1, 2);
    panel->addWidget(Image1, 0, 2, 3, 1, Qt::AlignRight | Qt::AlignTop);
    panel->addWidget(label("Label5", QStringLiteral("Versión: "), Panel1), 1, 0);
    panel->addWidget(VersionProg, 1, 1);
    panel->addWidget(label("Label1", QStringLiteral("Fecha:"), Panel1), 2, 0);
    panel->addWidget(Fecha, 2, 1);
    panel->addWidget(credit, 3, 0, 1, 3);
    panel->addWidget(label("Label2", QStringLiteral("E-mail : "), Panel1), 4, 0);
    panel->addWidget(DirCorreo, 4, 1, 1, 2);
    panel->addWidget(SitioWeb, 5, 0, 1, 3);
    LCatalogo = label("LCatalogo", QString(), Panel1);
    LCatalogo->setWordWrap(true);
    LCatalogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(LCatalogo, 6, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BotActualiza);
    buttons->addStretch();
    buttons->addWidget(BotOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    // Fixed, so neither the layout nor the user can resize the box.
    setFixedSize(400, 290);

    Platform& platform = m_md.platform();
    connect(BotOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotActualiza, &QPushButton::clicked, this,
        [this, &platform] { guarded(platform, [this] { ComprobarActualizaciones(); }); });
    // Only these three are filtered; a press on another label of the panel reaches the panel's
    // filter, as the comment in eventFilter says.
    for (QWidget* watched :
        {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(DirCorreo), static_cast<QWidget*>(SitioWeb)})
        watched->installEventFilter(this);
}

void TFormAcercade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set on every show, so a WebSite changed after construction appears the next time the box is
    // shown.
    DirCorreo->setText(QStringLiteral(TREVALIA_CONTACT));
    SitioWeb->setText(WebSite);
    VersionProg->setText(QStringLiteral(TREVALIA_VERSION));
    Fecha->setText(QStringLiteral(TREVALIA_RELEASE_DATE));
    const Database& catalogue = m_md.Enlaces();
    // The mode line is added only when the catalogue has a journal description.
    LCatalogo->setText(QStringLiteral("Catálogo: ") + QDir::toNativeSeparators(catalogue.fileName())
        + (catalogue.journalDescription().isEmpty()
                ? QString()
                : QStringLiteral("\nModo: ") + catalogue.journalDescription()));
}

bool TFormAcercade::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses are handled here; every other event goes on to QDialog.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    Platform& platform = m_md.platform();
    // The cast holds because the event type has just been checked to be a mouse press.
    const auto* click = static_cast<QMouseEvent*>(event);
    if (watched == DirCorreo)
        guarded(platform, [&] {
            platform.shellOpen({QStringLiteral("mailto:") + DirCorreo->text(), {}, {}});
        });
    else if (watched == SitioWeb)
        guarded(platform, [&] { platform.shellOpen({SitioWeb->text(), {}, {}}); });
    // A label passes its click on to the panel: only the bare panel closes the box.
    else if (Panel1->childAt(click->position().toPoint()) == nullptr)
        accept();
    // Every press on a filtered widget is consumed, including one on a panel label that leaves the
    // box open.
    return true;
}

void TFormAcercade::done(int result)
{
    // While a check runs the box stays: closing it stops the check, and the box closes
    // when the check has ended.
    if (m_checking) {
        // Kept for the scope guard in ComprobarActualizaciones; a second close during the same
        // check replaces it.
        m_closeAfterCheck = result;
        // The abort makes Read return, so the check unwinds and the guard can close the box.
        HttpDownload1->stop();
        return;
    }
    // Without a running check the box closes at once.
    QDialog::done(result);
}

void TFormAcercade::mousePressEvent(QMouseEvent* event)
{
    // A click on the box's background closes it, as "OK" does.
    if (childAt(event->position().toPoint()) == nullptr)
        accept();
}

QString TFormAcercade::versionFile() const
{
    return m_md.platform().cacheFolder() + QStringLiteral("/VerTrevalia.txt");
}

QString TFormAcercade::LeerUltimaVersion()
{
    HttpDownload1->URL = WebSite + VersionPath;
    HttpDownload1->OutputFileName = versionFile();
    // The result is not checked: the button is disabled while a check runs, so this box does not
    // start a second Read.
    HttpDownload1->Read();
    // Stopped only because the user closed the box: it returns empty and tells the user nothing.
    if (HttpDownload1->stopped())
        return {};
    QFile file(versionFile());
    const QByteArray bytes
        = file.open(QIODevice::ReadOnly) ? file.read(HttpDownload1->MaximumSize) : QByteArray();
    const QString version = VersionFile::firstWord(bytes);
    const int status = HttpDownload1->statusCode();
    // A server that answered, but not with the version file, is told apart from no answer; a
    // captive portal's page is told apart by the caller.
    if (status > 0 && status != 200 && status != 206) {
        m_md.platform().showInformation(
            QStringLiteral("El servidor de actualizaciones ha respondido con el error %1: no se ha podido "
                           "comprobar si hay una versión nueva.")
                .arg(status));
        return {};
    }
    // Only an unexpected first word fails here: an empty one is left to the empty-bytes test, and
    // "<HTML>" is returned for checkForUpdate.
    if (HttpDownload1->tooLarge()
        || (!version.isEmpty() && !VersionFile::isVersion(version) && version != QStringLiteral("<HTML>"))) {
        m_md.platform().showInformation(QStringLiteral(
            "El servidor de actualizaciones no ha enviado un número de versión: no se ha podido "
            "comprobar si hay una versión nueva."));
        return {};
    }
    // No bytes means no answer, a failed transfer whose file was dropped, or an empty body.
    if (bytes.isEmpty()) {
        m_md.platform().showInformation(QStringLiteral("No se ha podido descargar la actualización ")
            + QStringLiteral("\n\r") + QStringLiteral("Compruebe su conexión a internet."));
        return {};
    }
    return version;
}

void TFormAcercade::ComprobarActualizaciones()
{
    m_checking = true;
    BotActualiza->setEnabled(false);
    // The guard runs however checkForUpdate is left, including by an exception, so the button
    // comes back and a close asked for during the check is carried out.
    const auto ended = qScopeGuard([this] {
        m_checking = false;
        BotActualiza->setEnabled(true);
        if (m_closeAfterCheck)
            QDialog::done(*std::exchange(m_closeAfterCheck, std::nullopt));
    });
    checkForUpdate();
}

void TFormAcercade::checkForUpdate()
{
    Platform& platform = m_md.platform();
    const QString installer = WebSite + InstallerPath;
    // Removed first, so that a failed download cannot leave the last check's version to be read.
    QFile::remove(versionFile());
    const QString published = LeerUltimaVersion();
    // A first word of "<HTML>" means the network answered with a web page instead of the version
    // file.
    if (published == QStringLiteral("<HTML>")) {
        platform.showInformation(QStringLiteral("Conéctese a internet y pruebe nuevamente"));
        platform.shellOpen({QStringLiteral(TREVALIA_SEARCH_PAGE), {}, {}});
        return;
    }
    if (published.isEmpty())
        return;
    // The published version is compared with the label that showEvent filled; zero or less means
    // it is not newer.
    if (VersionFile::compare(published, VersionProg->text()) <= 0) {
        platform.showInformation(QStringLiteral("Está utilizando la última versión publicada"));
        return;
    }
    if (!platform.confirm(QStringLiteral("¿Quiere instalar la nueva versión ") + published
            + QStringLiteral(" en su ordenador?")))
        return;
    platform.showInformation(QStringLiteral("Ahora se cerrará el programa y se descargará la actualización")
        + QStringLiteral("\n\r") + QStringLiteral("Seleccione abrir (para ejecutar directamente) o descargar")
        + QStringLiteral("\n\r") + QStringLiteral("para descargar e instalar posteriormente"));
    // The installer address is opened through the shell, and the program then ends.
    platform.shellOpen({installer, {}, {}});
    platform.terminate();
}
