#pragma once

#include "catalogue/Duplicates.h"
#include "catalogue/FavouritesReading.h"

#include <QDialog>

#include <atomic>
#include <memory>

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
    void BotFirefoxClick();
    void BotArchivoHtmlClick();
    void BotXbelClick();
    void BotListaClick();
    void BotCopiaFirefoxClick();
    // Reads the file the user picks with the reader given.
    void readChosenFile(const QString& caption, const QString& filter,
        QList<Candidate> (FavouritesReading::*read)(const QString&));
    void BotImportarEnlacesClick();
    void BotMarcarClick(bool ticked);
    void TotalReg();
    // The totals text, with the icon files that could not be read under it.
    void showTotals(int total, const QString& selected);
    // Runs a reader button's work with the buttons disabled; Esc stops it. The totals are
    // recounted and the files left out are told after.
    template<typename Work> void runReader(Work&& work);
    // Lists the candidates read, marking those whose page the catalogue holds already.
    void offer(QList<Candidate> candidates);
    static QStringList findFiles(FavouritesReading& reading, const QString& folder, const QString& mask);
    // The files of the profiles the user picks from several, or of the only one.
    QStringList chooseProfiles(const QList<ProfileChoice>& profiles, const QString& caption);
    void stopWork();

    TMD& m_md;
    // The reading or the import under way, which Esc and closing the window stop.
    FavouritesReading* m_reading = nullptr;
    // The pages of the catalogue, read when the first candidates come.
    std::unique_ptr<KnownPages> m_known;
    std::atomic<bool>* m_stopImport = nullptr;
    // The icon files the last reading could not read, shown under the totals.
    QStringList m_iconNotes;

    QWidget* Panel1;
    QPushButton* BotEdge;
    QPushButton* BotInternetExplorer;
    QPushButton* BotChrome;
    QPushButton* BotFirefox;
    QPushButton* BotArchivoHtml;
    QPushButton* BotXbel;
    QPushButton* BotLista;
    QPushButton* BotCopiaFirefox;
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
