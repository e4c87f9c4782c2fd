/*
 * Declares the browser-search dialog. It keeps, by reference, the catalogue it writes found
 * browsers into, and the folder entries in the same order as the folder list's rows. It also keeps
 * a cancel flag that the recursive file search checks at every folder.
 */
#pragma once

#include <QDialog>

#include <atomic>

#include "catalogue/BrowserDiscovery.h"

class TMD;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Searches the program folders for browser executables and stores the ticked ones in the
// browser table.
class TFormBuscarNavegadores : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBuscarNavegadores(TMD& md, QWidget* parent = nullptr);

    // The folder entries offered, the system's program folders unless told otherwise.
    void setFolders(const QList<BrowserDiscovery::Folder>& folders);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectControls();
    void NavegadoresIniciales();
    void BotBorrarClick();
    void BotanadirClick();
    void BotBorrarNavegadoresClick();
    void Bot1Click();
    void Bot3Click();
    void setSearching(bool searching);

    // Held by reference, so the catalogue must outlive the dialog.
    TMD& m_md;
    // Entry i belongs to row i of ListaCarpetas.
    QList<BrowserDiscovery::Folder> m_folders;
    // Atomic because the finder callback started through inBackground reads it, while reject and
    // Bot1Click write it.
    std::atomic<bool> m_cancelled = false;

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* BotBorrar;
    QPushButton* BotNavegadoresIniciales;
    QLineEdit* EMarcador;
    QPushButton* Botanadir;
    QLabel* Label5;
    QListWidget* ListaCarpetas;
    QPushButton* BotBorrarNavegadores;
    QPushButton* Bot1;
    QLabel* LBuscando;
    QProgressBar* Progreso;
    QLabel* Label2;
    QPushButton* BotSelTodos;
    QPushButton* BotBorrarTodo;
    QListWidget* Lista;
    QLabel* Label3;
    QPushButton* Bot3;
};
