#pragma once

#include "catalogue/Candidates.h"
#include "formats/Bookmarks.h"
#include "import/SelPerfilChrome.h"

#include <QDialog>

#include <optional>

class CandidateList;
class QCheckBox;
class TMD;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

// The favourites import: gathers candidate links from the browsers into one ticked list and
// stores the ticked ones as a new group. CodigoGrupo holds that group's code, empty when
// nothing was imported.
class TFormLeerFavoritos : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLeerFavoritos(TMD& md, QWidget* parent = nullptr);

    QString CodigoGrupo;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectControls();
    void BotEdgeClick();
    void BotInternetExplorerClick();
    void BotChromeClick();
    void ImportarPerfilChrome(const QString& path);
    void BotFirefoxClick();
    void BotArchivoHtmlClick();
    void BotImportarEnlacesClick();
    void BotMarcarClick(bool ticked);
    void TotalReg();
    // The totals text, with the icon files that could not be read under it.
    void showTotals(int total, const QString& selected);
    // Runs a reader button's work with the buttons disabled, the window alive and Esc
    // stopping it; the totals are recounted and the files left out are told after.
    template<typename Work> void runReader(Work&& work);
    // Repaints the window and takes its input every so often; false once Esc was pressed.
    KeepGoing keepGoing();
    // Every file matching filter below folder.
    QStringList findFiles(const QString& folder, const QString& filter);
    // The bytes of a bookmark file; nothing, with a note saying why, when it is left out.
    std::optional<QByteArray> readBookmarksFile(const QString& path);
    // The bookmarks of a Chromium file; nothing, with a note, when it is no such file.
    std::optional<QList<Bookmark>> readChromiumFile(const QString& path);
    // The files of the profiles the user picks from several, or of the only one.
    QStringList chooseProfiles(const QList<ProfileChoice>& profiles, const QString& caption);
    void addCandidates(const QList<Candidate>& candidates);
    void addBookmarks(const QList<Bookmark>& bookmarks);
    using IconReader = void (*)(QList<Bookmark>&, const QString&, const KeepGoing&);
    // Gives the bookmarks the icons the browser keeps in iconFile, when the user wants them
    // and the browser has the file; a file that cannot be read is told in the totals.
    void addIcons(QList<Bookmark>& bookmarks, const QString& iconFile, IconReader read);

    TMD& m_md;
    bool m_searching = false;
    bool m_cancelled = false;
    // The files a reader left out and why, told when it ends.
    QStringList m_notes;
    // The icon files the last reader could not read, shown under the totals.
    QStringList m_iconNotes;

    QWidget* Panel1;
    QPushButton* BotEdge;
    QPushButton* BotInternetExplorer;
    QPushButton* BotChrome;
    QPushButton* BotFirefox;
    QPushButton* BotArchivoHtml;
    QPushButton* BotImportarEnlaces;
    QProgressBar* Progreso;
    QPushButton* BotBorrarLista;
    QPushButton* BotMarcar;
    QPushButton* BotDesmarcar;
    QCheckBox* CKIconos;
    QLabel* LNumReg;
    CandidateList* m_candidates;
    QListView* CKLista;
};
