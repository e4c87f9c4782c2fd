#include "import/LeerFavoritos.h"

#include "catalogue/Candidates.h"
#include "catalogue/FavouritesImport.h"
#include "catalogue/ImportSources.h"
#include "catalogue/SiteIcons.h"
#include "components/Controls.h"
#include "components/FileFinder.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "formats/Bookmarks.h"
#include "formats/InternetShortcut.h"
#include "import/CandidateList.h"
#include "platform/LocalFiles.h"
#include "platform/Platform.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QStyle>

namespace {

QPushButton* boldButton(const char* name, const QString& text, QWidget* parent, const QString& hint = {})
{
    QPushButton* button = flatButton(name, text, parent);
    styleText(button, button->palette().color(QPalette::ButtonText));
    button->setToolTip(hint);
    return button;
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

} // namespace

TFormLeerFavoritos::TFormLeerFavoritos(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
{
    setObjectName(QStringLiteral("FormLeerFavoritos"));
    setWindowTitle(QStringLiteral("Leer favoritos de Edge"));
    buildControls();
    connectControls();
}

void TFormLeerFavoritos::buildControls()
{
    Panel1 = named(new QWidget(this), "Panel1");
    BotEdge = boldButton(
        "BotEdge", QStringLiteral("EDGE"), Panel1, QStringLiteral("Carga los favoritos de EDGE"));
    BotInternetExplorer = boldButton("BotInternetExplorer", QStringLiteral("INTERNET EXPLORER"), Panel1,
        QStringLiteral("Carga los favoritos de INTERNET EXPLORER"));
    BotChrome = boldButton("BotChrome", QStringLiteral("CHROME"), Panel1);
    BotFirefox = boldButton(
        "BotFirefox", QStringLiteral("FIREFOX"), Panel1, QStringLiteral("Carga los favoritos de FIREFOX"));
    BotArchivoHtml = boldButton("BotArchivoHtml", QStringLiteral("ARCHIVO HTML"), Panel1,
        QStringLiteral("Carga los favoritos exportados por un navegador a un archivo HTML"));
    BotImportarEnlaces = boldButton("BotImportarEnlaces", QStringLiteral("Importar a enlaces"), Panel1,
        QStringLiteral("Importa los enlaces seleccionados a la aplicación"));
    Progreso = named(new QProgressBar(Panel1), "Progreso");
    Progreso->hide();
    BotBorrarLista
        = boldButton("BotBorrarLista", QStringLiteral("X"), Panel1, QStringLiteral("Borrar toda la lista"));
    styleText(BotBorrarLista, Qt::red);
    BotMarcar = flatButton("BotMarcar", QStringLiteral("marcar todo"), Panel1);
    BotMarcar->setToolTip(QStringLiteral("Seleccionar todos los enlades"));
    BotDesmarcar = flatButton("BotDesmarcar", QStringLiteral("desmarcar todo"), Panel1);
    CKIconos = named(
        new QCheckBox(QStringLiteral("Importar también los iconos de las páginas"), Panel1), "CKIconos");
    CKIconos->setChecked(true);
    LNumReg = named(new QLabel(Panel1), "LNumReg");
    styleText(LNumReg, QColor(0, 128, 128), false);
    m_candidates = new CandidateList(this);
    CKLista = named(new QListView(this), "CKLista");
    CKLista->setModel(m_candidates);
    QFont small = CKLista->font();
    small.setPixelSize(13);
    CKLista->setFont(small);
    CKLista->setUniformItemSizes(true);
    CKLista->setAccessibleName(QStringLiteral("Favoritos encontrados"));

    auto* grid = new QGridLayout(Panel1);
    int column = 0;
    for (QPushButton* source : {BotEdge, BotInternetExplorer, BotChrome, BotFirefox, BotArchivoHtml})
        grid->addWidget(source, 0, column++);
    grid->addWidget(BotImportarEnlaces, 0, column, 1, 2);
    grid->addWidget(Progreso, 1, 0, 1, 5);
    grid->addWidget(BotBorrarLista, 1, 5);
    grid->addWidget(BotMarcar, 2, 0);
    grid->addWidget(BotDesmarcar, 2, 1);
    grid->addWidget(LNumReg, 2, 2, 1, 3);
    grid->addWidget(CKIconos, 2, 5, 1, 2);
    // On a narrow screen the row of sources scrolls sideways, and the list keeps its room.
    auto* sources = named(new QScrollArea(this), "Fuentes");
    sources->setWidget(Panel1);
    sources->setWidgetResizable(true);
    sources->setFrameShape(QFrame::NoFrame);
    sources->setFocusPolicy(Qt::NoFocus);
    sources->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sources->setMinimumHeight(
        Panel1->minimumSizeHint().height() + sources->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    sources->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sources);
    layout->addWidget(CKLista, 1);
    setFixedSize(900, 600);
}

void TFormLeerFavoritos::connectControls()
{
    Platform& platform = m_md.platform();
    const auto run = [this, &platform](void (TFormLeerFavoritos::*handler)()) {
        return guardedSlot(platform, this, handler);
    };
    connect(BotEdge, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotEdgeClick));
    connect(
        BotInternetExplorer, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotInternetExplorerClick));
    connect(BotChrome, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotChromeClick));
    connect(BotFirefox, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotFirefoxClick));
    connect(BotArchivoHtml, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotArchivoHtmlClick));
    connect(
        BotImportarEnlaces, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotImportarEnlacesClick));
    connect(BotBorrarLista, &QPushButton::clicked, this, [this] {
        m_candidates->clear();
        m_iconNotes.clear();
        LNumReg->clear();
    });
    connect(BotMarcar, &QPushButton::clicked, this, [this] { BotMarcarClick(true); });
    connect(BotDesmarcar, &QPushButton::clicked, this, [this] { BotMarcarClick(false); });
    connect(m_candidates, &CandidateList::ticksChanged, this, [this] { TotalReg(); });
}

void TFormLeerFavoritos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(m_md.platform(), [this] {
        const SchemeColours colours(m_md.colores);
        colours.background({Panel1, CKLista});
        colours.button({BotEdge, BotInternetExplorer, BotChrome, BotFirefox, BotArchivoHtml,
            BotImportarEnlaces, BotMarcar, BotDesmarcar});
        colours.hint({LNumReg});
    });
    LNumReg->clear();
    CodigoGrupo.clear();
}

void TFormLeerFavoritos::keyPressEvent(QKeyEvent* event)
{
    if (m_searching && event->key() == Qt::Key_Escape) {
        m_cancelled = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormLeerFavoritos::reject()
{
    // Closing the window ends a search that is still going on.
    m_cancelled = true;
    QDialog::reject();
}

template<typename Work> void TFormLeerFavoritos::runReader(Work&& work)
{
    Panel1->setEnabled(false);
    m_searching = true;
    m_cancelled = false;
    m_notes.clear();
    m_iconNotes.clear();
    const auto finish = [this] {
        m_searching = false;
        Panel1->setEnabled(true);
        TotalReg();
    };
    try {
        work();
    } catch (const ReadingStopped&) {
        finish();
        m_md.platform().showInformation(QStringLiteral(
            "Se ha detenido la lectura de favoritos; la lista conserva lo leído hasta entonces."));
        return;
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (!m_notes.isEmpty())
        m_md.platform().showInformation(m_notes.join(u'\n'));
}

KeepGoing TFormLeerFavoritos::keepGoing()
{
    auto sinceEvents = std::make_shared<QElapsedTimer>();
    sinceEvents->start();
    return [this, sinceEvents] {
        if (sinceEvents->elapsed() > 50) {
            QCoreApplication::processEvents();
            sinceEvents->restart();
        }
        return !m_cancelled;
    };
}

QStringList TFormLeerFavoritos::findFiles(const QString& folder, const QString& filter)
{
    TFileFinder finder;
    finder.Directory = folder;
    finder.Filter = filter;
    finder.Recurse = true;
    keepResponsive(
        finder, [this] { return m_cancelled; },
        [this](const QString& current) {
            LNumReg->setText(QStringLiteral("Buscando en %1  (Esc para parar)").arg(readableName(current)));
        });
    finder.Execute();
    if (m_cancelled)
        throw ReadingStopped();
    return finder.FoundFiles();
}

std::optional<QByteArray> TFormLeerFavoritos::readBookmarksFile(const QString& path)
{
    LocalFiles::Contents file = LocalFiles::read(path, LargestBookmarksFile);
    switch (file.refusal) {
    case LocalFiles::Refusal::None:
        return std::move(file.bytes);
    case LocalFiles::Refusal::TooLarge:
        m_notes << QStringLiteral("Se omite %1: ocupa %2 MB, más que ningún fichero de favoritos.")
                       .arg(readableName(path), megabytes(file.size));
        break;
    case LocalFiles::Refusal::Missing:
    case LocalFiles::Refusal::NotRegular:
        m_notes << QStringLiteral("Se omite %1: no es un fichero.").arg(readableName(path));
        break;
    case LocalFiles::Refusal::Unreadable:
        throw AppError(QStringLiteral("No se puede leer %1: %2").arg(readableName(path), file.error));
    }
    return std::nullopt;
}

std::optional<QList<Bookmark>> TFormLeerFavoritos::readChromiumFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readBookmarksFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        return readChromiumBookmarks(*bytes, keepGoing());
    } catch (const AppError& error) {
        m_notes << QStringLiteral("Se omite %1. %2").arg(readableName(path), error.message());
        return std::nullopt;
    }
}

QStringList TFormLeerFavoritos::chooseProfiles(const QList<ProfileChoice>& profiles, const QString& caption)
{
    if (profiles.size() < 2)
        return profiles.isEmpty() ? QStringList() : QStringList {profiles.first().path};
    TFormSelPerfilChrome picker(m_md, profiles, caption, this);
    m_md.platform().runModal(picker);
    return picker.Profiles();
}

void TFormLeerFavoritos::addCandidates(const QList<Candidate>& candidates)
{
    m_candidates->append(candidates);
}

void TFormLeerFavoritos::addBookmarks(const QList<Bookmark>& bookmarks)
{
    const bool icons = CKIconos->isChecked();
    QList<Candidate> candidates;
    candidates.reserve(bookmarks.size());
    for (const Bookmark& bookmark : bookmarks) {
        if (const std::optional<QString> line = Candidates::fromBookmark(bookmark))
            candidates.append({*line, icons ? bookmark.icon : QByteArray()});
    }
    addCandidates(candidates);
}

void TFormLeerFavoritos::addIcons(QList<Bookmark>& bookmarks, const QString& iconFile, IconReader read)
{
    if (!CKIconos->isChecked() || LocalFiles::entryOf(iconFile) == LocalFiles::Entry::Missing)
        return;
    try {
        read(bookmarks, iconFile, keepGoing());
    } catch (const AppError& error) {
        m_iconNotes << QStringLiteral("Sin iconos de las páginas. %1").arg(error.message());
    }
}

void TFormLeerFavoritos::BotEdgeClick()
{
    runReader([this] {
        const QString file = ImportSources::edgeBookmarksFile(
            [this](const QString& name) { return m_md.platform().environmentVariable(name); });
        if (!QFileInfo::exists(file)) {
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de EDGE"));
            return;
        }
        QList<Bookmark> bookmarks = readChromiumFile(file).value_or(QList<Bookmark>());
        addIcons(bookmarks, QFileInfo(file).dir().filePath(QStringLiteral("Favicons")), addChromiumIcons);
        QList<Candidate> candidates;
        for (const Bookmark& bookmark : bookmarks) {
            if (const std::optional<QString> line = Candidates::fromEdgeBookmark(bookmark))
                candidates.append({*line, bookmark.icon});
        }
        addCandidates(candidates);
    });
}

void TFormLeerFavoritos::BotInternetExplorerClick()
{
    runReader([this] {
        const QString folder = ImportSources::favouritesFolder(
            [this](const QString& name) { return m_md.platform().environmentVariable(name); });
        const bool icons = CKIconos->isChecked();
        QList<Candidate> candidates;
        for (const QString& path : findFiles(folder, QStringLiteral("*.*"))) {
            if (!path.contains(QStringLiteral(".URL"), Qt::CaseInsensitive))
                continue;
            const std::optional<qint64> size = LocalFiles::regularFileSize(path);
            if (size && *size > InternetShortcut::LargestFile) {
                m_notes << QStringLiteral(
                    "Se omite %1: ocupa %2 MB, más que ningún acceso directo de Internet.")
                               .arg(readableName(path), megabytes(*size));
                continue;
            }
            const QStringList lines = Candidates::fromInternetShortcut(path);
            const QByteArray icon
                = icons && !lines.isEmpty() ? SiteIcons::ofInternetShortcut(path) : QByteArray();
            for (const QString& line : lines)
                candidates.append({line, icon});
        }
        addCandidates(candidates);
    });
}

void TFormLeerFavoritos::BotChromeClick()
{
    runReader([this] {
        QList<ProfileChoice> profiles;
        for (const ImportSources::BrowserFolder& browser : ImportSources::chromiumUserDataFolders(
                 [this](const QString& name) { return m_md.platform().environmentVariable(name); })) {
            if (!QFileInfo(browser.folder).isDir())
                continue;
            for (const QString& file : findFiles(browser.folder, QStringLiteral("BookMarks")))
                profiles.append({ImportSources::profileLabel(browser, QFileInfo(file).path()), file});
        }
        if (profiles.isEmpty()) {
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de Chrome"));
            return;
        }
        for (const QString& profile :
            chooseProfiles(profiles, QStringLiteral("Seleccionar perfil Chrome a importar")))
            ImportarPerfilChrome(profile);
    });
}

void TFormLeerFavoritos::ImportarPerfilChrome(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de Chrome"));
        return;
    }
    if (std::optional<QList<Bookmark>> bookmarks = readChromiumFile(path)) {
        addIcons(*bookmarks, QFileInfo(path).dir().filePath(QStringLiteral("Favicons")), addChromiumIcons);
        addBookmarks(*bookmarks);
    }
}

void TFormLeerFavoritos::BotFirefoxClick()
{
    runReader([this] {
        QList<ProfileChoice> places;
        // A profile both places name (or reach through a link) is offered once.
        QSet<QString> offered;
        for (const ImportSources::BrowserFolder& browser : ImportSources::firefoxFolders(
                 [this](const QString& name) { return m_md.platform().environmentVariable(name); })) {
            for (const QString& profile :
                readFirefoxProfiles(browser.folder + QStringLiteral("/profiles.ini"))) {
                const QFileInfo file(profile + QStringLiteral("/places.sqlite"));
                if (!file.exists() || offered.contains(file.canonicalFilePath()))
                    continue;
                offered.insert(file.canonicalFilePath());
                places.append({ImportSources::profileLabel(browser, profile), file.filePath()});
            }
        }
        if (places.isEmpty()) {
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de Firefox"));
            return;
        }
        for (const QString& file :
            chooseProfiles(places, QStringLiteral("Seleccionar perfil Firefox a importar"))) {
            QList<Bookmark> bookmarks;
            try {
                bookmarks = readFirefoxBookmarks(file, keepGoing());
            } catch (const AppError& error) {
                m_notes << error.message();
                continue;
            }
            addIcons(bookmarks, QFileInfo(file).dir().filePath(QStringLiteral("favicons.sqlite")),
                addFirefoxIcons);
            addBookmarks(bookmarks);
        }
    });
}

void TFormLeerFavoritos::BotArchivoHtmlClick()
{
    runReader([this] {
        const QString home = m_md.platform().environmentVariable(QStringLiteral("HOME")).value_or(QString());
        const QString file = m_md.platform().openFileName(QStringLiteral("Abrir favoritos exportados"), home,
            QStringLiteral("Favoritos exportados (*.html *.htm);;Todos los archivos (*)"));
        if (file.isEmpty())
            return;
        const LocalFiles::Opened opened = LocalFiles::open(file);
        if (!opened.file)
            throw AppError(QStringLiteral("No se puede leer %1: %2")
                               .arg(readableName(file),
                                   opened.refusal == LocalFiles::Refusal::NotRegular
                                       ? QStringLiteral("no es un fichero.")
                                       : opened.error));
        addBookmarks(readNetscapeBookmarks(*opened.file, keepGoing()));
    });
}

void TFormLeerFavoritos::BotImportarEnlacesClick()
{
    QList<Candidate> candidates = m_candidates->ticked();
    if (!CKIconos->isChecked()) {
        for (Candidate& candidate : candidates)
            candidate.icon.clear();
    }
    const int ticked = int(candidates.size());
    if (ticked == 0) {
        m_md.platform().showInformation(QStringLiteral("No hay ningún favorito seleccionado"));
        return;
    }
    if (!m_md.platform().confirm(
            QStringLiteral("¿Seguro que quieres importar  %1  enlaces al programa?").arg(ticked)))
        return;
    Progreso->setRange(0, ticked);
    Progreso->setValue(0);
    Progreso->show();
    Panel1->setEnabled(false);
    m_searching = true;
    m_cancelled = false;
    const auto finish = qScopeGuard([this] {
        m_searching = false;
        Progreso->hide();
        Panel1->setEnabled(true);
    });
    const KeepGoing keep = keepGoing();
    QString code;
    try {
        code = FavouritesImport::importCandidates(m_md, candidates, [this, &keep](int stored) {
            Progreso->setValue(stored);
            return keep();
        });
    } catch (const FavouritesImport::ImportStopped&) {
        m_md.platform().showInformation(
            QStringLiteral("Se ha detenido la importación: no se ha importado ningún enlace."));
        return;
    }
    CodigoGrupo = code;
    m_md.platform().showInformation(
        QStringLiteral("Se han importado %1 y se han asignado al grupo %2").arg(ticked).arg(code));
    accept();
}

void TFormLeerFavoritos::BotMarcarClick(bool ticked)
{
    m_candidates->setAllTicked(ticked);
    showTotals(m_candidates->rowCount(), ticked ? QStringLiteral("Todos") : QStringLiteral("Ninguno"));
}

void TFormLeerFavoritos::TotalReg()
{
    const int total = m_candidates->rowCount();
    const int ticked = m_candidates->tickedCount();
    QString word = QString::number(ticked);
    if (ticked == 0)
        word = QStringLiteral("Ninguno");
    if (ticked == total)
        word = QStringLiteral("Todos");
    showTotals(total, word);
}

void TFormLeerFavoritos::showTotals(int total, const QString& selected)
{
    LNumReg->setText(QStringLiteral("Total Reg. %1  (Selec. %2)").arg(total).arg(selected)
        + (m_iconNotes.isEmpty() ? QString() : u'\n' + m_iconNotes.join(u'\n')));
}
