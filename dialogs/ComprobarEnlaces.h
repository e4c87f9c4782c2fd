#pragma once

#include "catalogue/LinkCheck.h"

#include <QDialog>

#include <functional>

class TMD;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// Checks links and lists those that fail, with their verdict; from the list the user opens,
// edits or deletes the chosen links, or stores the new address of a page that moved.
class TFormComprobarEnlaces : public QDialog
{
    Q_OBJECT

public:
    // Opens a link in the editor; true when the user stored it.
    using Editor = std::function<bool(qint64 id)>;

    TFormComprobarEnlaces(TMD& md, Editor edit, QWidget* parent = nullptr);
    ~TFormComprobarEnlaces() override;

    // Checks the links, keeping every verdict as it comes.
    void check(const QList<LinkToCheck>& links);
    // Lists the links whose last check failed, without checking again.
    void showStored();

    // Whether the catalogue changed here (a link deleted, edited or moved).
    bool Cambiado = false;

protected:
    void reject() override;

private:
    void showProgress();
    void checkFinished();
    void list(const QList<CheckResult>& failures);
    QList<int> chosenRows() const;
    qint64 idAt(int row) const;
    void BotAbrirClick();
    void BotEditarClick();
    void BotBorrarClick();
    void BotNuevaDireccionClick();
    void updateButtons();

    TMD& m_md;
    Editor m_edit;
    LinkChecker m_checker;
    QLabel* LEstado;
    QProgressBar* Progreso;
    QPushButton* BotDetener;
    QTableWidget* TablaFallos;
    QPushButton* BotAbrir;
    QPushButton* BotEditar;
    QPushButton* BotBorrar;
    QPushButton* BotNuevaDireccion;
    QPushButton* BotCerrar;
};
