/*
 * A dialog that reads bookmarks from browsers or files into a CandidateList, lets the user tick
 * the ones to keep, and imports the ticked ones into a group of the catalogue. Each source button
 * goes through runReader, which owns a FavouritesReading for the length of one reading. Every
 * result goes to offer, which marks pages already known and addresses without http with a note.
 * The import does its storing through inBackground while a timer moves the progress bar. Esc and
 * closing reach a running reading or import through m_reading and m_stopImport, which point at
 * locals only while that work runs.
 */
#include "import/LeerFavoritos.h"

#include "catalogue/BackgroundWork.h"
#include "catalogue/FavouritesImport.h"
#include "components/Controls.h"
#include "components/FileFinder.h"
#include "components/Guarded.h"
#include "components/SchemeColours.h"
#include "import/CandidateList.h"
#include "import/SelPerfilChrome.h"
#include "platform/Platform.h"
#include "store/Database.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <atomic>

namespace {

QPushButton* boldButton(const char* name, const QString& text, QWidget* parent, const QString& hint = {})
{
    QPushButton* button = flatButton(name, text, parent);
    styleText(button, button->palette().color(QPalette::ButtonText));
    // An empty hint, as for CHROME, sets an empty tool tip, so none is shown.
    button->setToolTip(hint);
    return button;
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
    BotXbel = boldButton("BotXbel", QStringLiteral("XBEL"), Panel1,
        QStringLiteral("Carga los marcadores de un archivo XBEL (KDE, Floccus y otros)"));
    BotLista = boldButton("BotLista", QStringLiteral("LISTA"), Panel1,
        QStringLiteral("Carga una lista de direcciones, una por línea, o la exportación CSV de Pocket"));
    BotCopiaFirefox = boldButton("BotCopiaFirefox", QStringLiteral("COPIA FIREFOX"), Panel1,
        QStringLiteral("Carga una copia de seguridad de los marcadores de Firefox (.jsonlz4 o .json)"));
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
    // Icons are on by default; the box is read when a reading starts and again at import, where
    // unticking it strips the icons from the ticked candidates.
    CKIconos->setChecked(true);
    LNumReg = named(new QLabel(Panel1), "LNumReg");
    styleText(LNumReg, QColor(0, 128, 128), false);
    m_candidates = new CandidateList(this);
    CKLista = named(new QListView(this), "CKLista");
    CKLista->setModel(m_candidates);
    QFont small = CKLista->font();
    small.setPixelSize(13);
    CKLista->setFont(small);
    // Uniform item sizes let the view skip measuring each row, which matters for the very large
    // lists this model holds.
    CKLista->setUniformItemSizes(true);
    CKLista->setAccessibleName(QStringLiteral("Favoritos encontrados"));

    // The browsers in the first row, the files in the second.
    auto* grid = new QGridLayout(Panel1);
    int column = 0;
    for (QPushButton* source : {BotEdge, BotInternetExplorer, BotChrome, BotFirefox})
        grid->addWidget(source, 0, column++);
    column = 0;
    for (QPushButton* source : {BotArchivoHtml, BotXbel, BotLista, BotCopiaFirefox})
        grid->addWidget(source, 1, column++);
    // Columns 0 to 3 hold the sources; the import button spans columns 4 and 5 of the first row,
    // and the clear button sits under its right half.
    grid->addWidget(BotImportarEnlaces, 0, 4, 1, 2);
    grid->addWidget(BotBorrarLista, 1, 5);
    grid->addWidget(Progreso, 2, 0, 1, 5);
    grid->addWidget(BotMarcar, 3, 0);
    grid->addWidget(BotDesmarcar, 3, 1);
    grid->addWidget(LNumReg, 3, 2, 1, 2);
    grid->addWidget(CKIconos, 3, 4, 1, 2);
    // On a narrow screen the row of sources scrolls sideways, and the list keeps its room.
    auto* sources = named(new QScrollArea(this), "Fuentes");
    sources->setWidget(Panel1);
    sources->setWidgetResizable(true);
    sources->setFrameShape(QFrame::NoFrame);
    sources->setFocusPolicy(Qt::NoFocus);
    sources->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum height leaves room for the panel plus a horizontal scroll bar, so the bar does
    // not cover the buttons; vertical scrolling is off.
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
    // Wraps each click handler with guardedSlot, so every source and the import share the same
    // guard.
    const auto run = [this, &platform](void (TFormLeerFavoritos::*handler)()) {
        return guardedSlot(platform, this, handler);
    };
    connect(BotEdge, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotEdgeClick));
    connect(
        BotInternetExplorer, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotInternetExplorerClick));
    connect(BotChrome, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotChromeClick));
    connect(BotFirefox, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotFirefoxClick));
    connect(BotArchivoHtml, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotArchivoHtmlClick));
    connect(BotXbel, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotXbelClick));
    connect(BotLista, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotListaClick));
    connect(BotCopiaFirefox, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotCopiaFirefoxClick));
    connect(
        BotImportarEnlaces, &QPushButton::clicked, this, run(&TFormLeerFavoritos::BotImportarEnlacesClick));
    // Clearing the model emits ticksChanged, which runs TotalReg and writes the totals; LNumReg is
    // blanked after that, so the cleared window shows no count.
    connect(BotBorrarLista, &QPushButton::clicked, this, [this] {
        m_candidates->clear();
        m_iconNotes.clear();
        LNumReg->clear();
    });
    connect(BotMarcar, &QPushButton::clicked, this, [this] { BotMarcarClick(true); });
    connect(BotDesmarcar, &QPushButton::clicked, this, [this] { BotMarcarClick(false); });
    // setData and clear report through ticksChanged, but setAllTicked does not, so BotMarcarClick
    // calls TotalReg itself.
    connect(m_candidates, &CandidateList::ticksChanged, this, [this] { TotalReg(); });
}

void TFormLeerFavoritos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(m_md.platform(), [this] {
        const SchemeColours colours(m_md.colores);
        colours.background({Panel1, CKLista});
        colours.button({BotEdge, BotInternetExplorer, BotChrome, BotFirefox, BotArchivoHtml, BotXbel,
            BotLista, BotCopiaFirefox, BotImportarEnlaces, BotMarcar, BotDesmarcar});
        colours.hint({LNumReg});
    });
    LNumReg->clear();
    // CodigoGrupo is emptied each time the window is shown and set only by a finished import, so
    // it names a group only after links were imported during this showing.
    CodigoGrupo.clear();
}

void TFormLeerFavoritos::keyPressEvent(QKeyEvent* event)
{
    // While a reading or an import runs, Esc stops it and does not reach QDialog, which would
    // otherwise reject and close the window.
    if ((m_reading || m_stopImport) && event->key() == Qt::Key_Escape) {
        stopWork();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormLeerFavoritos::reject()
{
    // Closing the window ends a reading or an import that is still going on.
    stopWork();
    QDialog::reject();
}

void TFormLeerFavoritos::stopWork()
{
    // Each pointer is set only while runReader or the import is running, and points at one of
    // their locals; a null pointer means there is nothing of that kind to stop.
    if (m_reading)
        m_reading->stop();
    if (m_stopImport)
        *m_stopImport = true;
}

// The reading runs off the interface thread while the window stays drawn and takes Esc; a
// timer shows what the reading says it is doing.
template<typename Work> void TFormLeerFavoritos::runReader(Work&& work)
{
    // The panel is disabled so that no second reading or import can start, and old icon notes are
    // dropped before new ones are gathered.
    Panel1->setEnabled(false);
    m_iconNotes.clear();
    FavouritesReading reading(m_md.platform(), CKIconos->isChecked(), findFiles);
    m_reading = &reading;
    // Every 100 ms the label takes the latest status text of the reading; an empty status keeps
    // the text already shown.
    QTimer status;
    connect(&status, &QTimer::timeout, this, [this, &reading] {
        if (const QString now = reading.status(); !now.isEmpty())
            LNumReg->setText(now);
    });
    status.start(100);
    // The guard runs on every exit, including an error other than ReadingStopped. It clears
    // m_reading before reading goes out of scope and replaces the status text with the totals.
    const auto finish = qScopeGuard([this, &reading] {
        m_reading = nullptr;
        m_iconNotes = reading.iconNotes();
        Panel1->setEnabled(true);
        TotalReg();
    });
    try {
        work(reading);
    } catch (const ReadingStopped&) {
        status.stop();
        m_md.platform().showInformation(QStringLiteral(
            "Se ha detenido la lectura de favoritos; la lista conserva lo leído hasta entonces."));
        return;
    }
    status.stop();
    // The reading's notes are shown together, one per line, only after a reading that was not
    // stopped.
    if (!reading.notes().isEmpty())
        m_md.platform().showInformation(reading.notes().join(u'\n'));
}

QStringList TFormLeerFavoritos::findFiles(
    FavouritesReading& reading, const QString& folder, const QString& mask)
{
    TFileFinder finder;
    finder.Directory = folder;
    finder.Filter = mask;
    finder.Recurse = true;
    // Each folder entered shows its readable name and polls for a stop; setting abort ends the
    // recursive search early.
    finder.OnFolder = [&reading](const QString& current, bool& abort) {
        reading.tell(QStringLiteral("Buscando en %1  (Esc para parar)").arg(readableName(current)));
        abort = reading.stopped();
    };
    finder.Execute();
    // The stop is checked again after Execute, so a stop asked for during the search is also seen
    // by the reading and not only by the finder.
    reading.checkStopped();
    return finder.FoundFiles();
}

QStringList TFormLeerFavoritos::chooseProfiles(const QList<ProfileChoice>& profiles, const QString& caption)
{
    // With no profiles the result is empty, and with one its path is used without asking. Only two
    // or more open the modal picker, which may return several paths.
    if (profiles.size() < 2)
        return profiles.isEmpty() ? QStringList() : QStringList {profiles.first().path};
    TFormSelPerfilChrome picker(m_md, profiles, caption, this);
    m_md.platform().runModal(picker);
    return picker.Profiles();
}

void TFormLeerFavoritos::offer(QList<Candidate> candidates)
{
    // The known pages are loaded once per window, on the first offer, and reused by every later
    // reading.
    if (!m_known) {
        // Read through a connection of its own, off this thread, as the storing writes.
        const Database& catalogue = m_md.Enlaces();
        m_known = inBackground([&catalogue, variables = m_md.platform().variables()] {
            Database database(catalogue.fileName(), {}, catalogue.fileSystem());
            return std::make_unique<KnownPages>(database, variables);
        });
    }
    for (Candidate& candidate : candidates) {
        const QString address = Candidates::addressOf(candidate.line);
        if (m_known->contains(address))
            candidate.note = QStringLiteral("ya está en el catálogo");
        else if (!address.contains(QStringLiteral("http"), Qt::CaseInsensitive))
            candidate.note = QStringLiteral("archivo de este equipo");
    }
    // Candidates are appended, so several readings build one list, and every new row starts
    // unticked.
    m_candidates->append(candidates);
}

void TFormLeerFavoritos::BotEdgeClick()
{
    runReader([this](FavouritesReading& reading) {
        // An empty result from edge() means the favourites file does not exist; the user is told,
        // and no empty list is offered.
        if (const auto candidates = inBackground([&reading] { return reading.edge(); }))
            offer(*candidates);
        else
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de EDGE"));
    });
}

void TFormLeerFavoritos::BotInternetExplorerClick()
{
    runReader([this](FavouritesReading& reading) {
        offer(inBackground([&reading] { return reading.favouritesFolder(); }));
    });
}

void TFormLeerFavoritos::BotChromeClick()
{
    runReader([this](FavouritesReading& reading) {
        // Profiles are listed in the background, then the choice is asked on this thread; each
        // chosen profile is read in turn, and a missing file is reported for each profile.
        const QList<ProfileChoice> profiles = inBackground([&reading] { return reading.chromiumProfiles(); });
        if (profiles.isEmpty()) {
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de Chrome"));
            return;
        }
        for (const QString& profile :
            chooseProfiles(profiles, QStringLiteral("Seleccionar perfil Chrome a importar"))) {
            if (const auto candidates = inBackground([&] { return reading.chromiumProfile(profile); }))
                offer(*candidates);
            else
                m_md.platform().showInformation(
                    QStringLiteral("No existe el fichero de favoritos de Chrome"));
        }
    });
}

void TFormLeerFavoritos::BotFirefoxClick()
{
    runReader([this](FavouritesReading& reading) {
        const QList<ProfileChoice> places = inBackground([&reading] { return reading.firefoxProfiles(); });
        if (places.isEmpty()) {
            m_md.platform().showInformation(QStringLiteral("No existe el fichero de favoritos de Firefox"));
            return;
        }
        // Unlike Chrome, each Firefox profile is offered directly, with no message for an empty
        // result.
        for (const QString& file :
            chooseProfiles(places, QStringLiteral("Seleccionar perfil Firefox a importar")))
            offer(inBackground([&] { return reading.firefoxProfile(file); }));
    });
}

void TFormLeerFavoritos::BotArchivoHtmlClick()
{
    readChosenFile(QStringLiteral("Abrir favoritos exportados"),
        QStringLiteral("Favoritos exportados (*.html *.htm);;Todos los archivos (*)"),
        &FavouritesReading::netscapeFile);
}

void TFormLeerFavoritos::BotXbelClick()
{
    readChosenFile(QStringLiteral("Abrir marcadores XBEL"),
        QStringLiteral("Marcadores XBEL (*.xbel *.xml);;Todos los archivos (*)"),
        &FavouritesReading::xbelFile);
}

void TFormLeerFavoritos::BotListaClick()
{
    readChosenFile(QStringLiteral("Abrir lista de direcciones"),
        QStringLiteral("Listas de direcciones (*.txt *.csv);;Todos los archivos (*)"),
        &FavouritesReading::addressList);
}

void TFormLeerFavoritos::BotCopiaFirefoxClick()
{
    readChosenFile(QStringLiteral("Abrir copia de seguridad de Firefox"),
        QStringLiteral("Copias de seguridad de Firefox (*.jsonlz4 *.json);;Todos los archivos (*)"),
        &FavouritesReading::firefoxBackup);
}

void TFormLeerFavoritos::readChosenFile(const QString& caption, const QString& filter,
    QList<Candidate> (FavouritesReading::*read)(const QString&))
{
    // caption and filter are captured by reference; this holds because runReader runs the work
    // before it returns.
    runReader([this, &caption, &filter, read](FavouritesReading& reading) {
        // The file dialog starts in HOME, or with an empty folder when HOME is not set; an empty
        // file name means the dialog was cancelled, and nothing is read.
        const QString home = m_md.platform().environmentVariable(QStringLiteral("HOME")).value_or(QString());
        const QString file = m_md.platform().openFileName(caption, home, filter);
        if (!file.isEmpty())
            offer(inBackground([&] { return (reading.*read)(file); }));
    });
}

void TFormLeerFavoritos::BotImportarEnlacesClick()
{
    QList<Candidate> candidates = m_candidates->ticked();
    // With the icon box unticked, the icons are also removed here, since the box may have changed
    // after the reading.
    if (!CKIconos->isChecked()) {
        for (Candidate& candidate : candidates)
            candidate.icon.clear();
    }
    const int ticked = int(candidates.size());
    // Checked before asking, so the question never offers to import 0 links.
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
    // stored and stop are atomic because the import callback runs off this thread while the timer
    // and Esc use them on this one.
    std::atomic<int> stored = 0;
    std::atomic<bool> stop = false;
    m_stopImport = &stop;
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [this, &stored] { Progreso->setValue(stored); });
    progress.start(100);
    const auto finish = qScopeGuard([this] {
        m_stopImport = nullptr;
        Progreso->hide();
        Panel1->setEnabled(true);
    });
    FavouritesImport::ImportGroup group;
    try {
        group = inBackground([&] {
            // The callback records how many links have been stored, and returns false once Esc or
            // closing has set stop, which asks the import to end.
            return FavouritesImport::importCandidates(m_md, candidates, [&](int count) {
                stored = count;
                return !stop;
            });
        });
    } catch (const FavouritesImport::ImportStopped&) {
        m_md.platform().showInformation(
            QStringLiteral("Se ha detenido la importación: no se ha importado ningún enlace."));
        return;
    }
    // full marks the case told to the user, where IMP100 could not be created and IMP99 was given
    // instead.
    if (group.full)
        m_md.platform().showInformation(
            QStringLiteral("No se puede crear el grupo IMP100, se asigna el IMP99"));
    // The group code is kept in CodigoGrupo before accept closes the dialog.
    CodigoGrupo = group.code;
    m_md.platform().showInformation(
        QStringLiteral("Se han importado %1 y se han asignado al grupo %2").arg(ticked).arg(group.code));
    accept();
}

void TFormLeerFavoritos::BotMarcarClick(bool ticked)
{
    m_candidates->setAllTicked(ticked);
    TotalReg();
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
    // Icon notes from the last reading follow the totals, each on its own line.
    LNumReg->setText(QStringLiteral("Total Reg. %1  (Selec. %2)").arg(total).arg(selected)
        + (m_iconNotes.isEmpty() ? QString() : u'\n' + m_iconNotes.join(u'\n')));
}
