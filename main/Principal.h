#pragma once

#include "catalogue/ListQuery.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class Countdown;
struct DroppedLinks;
class LinkGridDelegate;
class TFormComprobarEnlaces;
class LinkListModel;
class LinkOperations;
class PictureCache;
class Platform;
class RadioGroup;
class TMD;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// The main window: the search inputs, the list of links, the countdown and the menus.
class TFormPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormPrincipal(TMD& md, QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // Rebuilds the list for a slice of the catalogue, narrowed by the search box.
    void CargarQuery(const ListSlice& slice);
    // Maps the group selector to CargarQuery: running the search.
    void ComboGruposSelect();
    void CargarInicio();
    void CargarGrupoCombo();
    int NumFavoritos();
    void GuardarPreferencias();
    // What a later start of the program asked: the window comes forward and, for a new link,
    // the editor opens; a window already open over it comes forward instead, so that many
    // requests at once open one editor.
    void answerStart(bool newLink);

    // The statement of the last search, as written.
    const Statement& lastStatement() const { return m_statement; }
    Countdown& countdown() const { return *m_countdown; }
    // The list's context menu: the link menu, or the short menu when nothing is listed.
    QMenu* gridMenu() const { return m_gridMenu; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void keepMenuLetters();
    void connectControls();
    void PonerColores();
    void presentResult();
    void showCount();
    // Reads the list again, keeping the current link current where it is still listed.
    void refreshList();
    void updateListHint();
    void setSearchTextSilently(const QString& text);
    void BotBorrarFiltroClick();
    void BotGrupoClick();
    void MNuevoEnlaceExecute();
    void MEditarEnlaceExecute();
    // Set while the editor of a new link is open.
    bool m_addingLink = false;
    void MManGruposExecute();
    void MIconosEnlacesExecute();

    // The utility windows.
    void MImportarFavoritosExecute();
    // Writes the links of the list as it stands to a bookmark file browsers import.
    void MExportarEnlacesExecute();
    void MBuscarDuplicadosExecute();
    void MIncorporarCatalogoExecute();
    // Takes in another catalogue and tells the user what came in.
    void takeIn(const QString& file);
    // Offers once each copy of the catalogue that a sync service set aside beside it.
    void offerConflictCopies();
    void MComprobarEnlacesExecute();
    void MEnlacesQueFallanExecute();
    void MComprobarSeleccionExecute();
    // Opens the link check window, started by begin, and shows the list anew after it.
    void openLinkCheck(const std::function<void(TFormComprobarEnlaces&)>& begin);
    // Opens the editor on a link; true when the user stored it.
    bool editLink(qint64 id, bool favourite);
    void MManNavegadoresExecute();
    void MAcercadeExecute();
    void MConfiguracionExecute();
    void MColoresExecute();
    void MBorrarBDExecute();
    // Selects the selector item of a group code and runs the search, when the code is listed.
    void selectGroupCode(const QString& code);
    QAction* action(const char* name, const QString& caption, void (TFormPrincipal::*handler)() = nullptr);

    // Link actions and menus.
    void PopMenuPonerPopup();
    void SubMenuNavegadores();
    void SubMenuGrupos();
    void NavegadorClick(const QString& browser);
    void GruposClick(const QString& caption);
    void MAbrirAdministradorExecute();
    void MAbrirUbicacionExecute();
    void MAnadirFavoritoExecute();
    void MQuitarFavoritoExecute();
    void setFavourite(bool favourite);
    QList<qint64> selectedIds() const;
    // Runs change on the selected links and clears the selection, or says nothing is selected;
    // the list is refreshed either way.
    void changeSelection(const std::function<void(LinkOperations&, const QList<qint64>&)>& change);
    void MBorrarFavoritosExecute();
    void MAsignarPrioridadExecute();
    void MQuitarPrioridadesExecute();
    void MNuevoGrupoExecute();
    void MBorrarGrupoExecute();
    void MBorrarGrupoyEnlacesExecute();
    void deleteSelectedGroup(bool withLinks);
    void MBorrarEnlaceExecute();
    void MVerEnlaceExecute();
    void MBorrarFisicamenteExecute();
    // The id and address of the current row; empty when the list has none.
    std::optional<int> currentRow() const;
    QString columnText(int row, int column) const;

    // Intake from the clipboard and drops.
    void MCopiarEnlaceExecute();
    void MPegarEnlaceExecute();
    void DropTargetDrop(const DroppedLinks& links);
    void DardeAltaEnlace(const QString& title, const QString& address);
    // Stores a link unless the same title and address are stored already.
    void takeLink(const QString& title, const QString& address);
    // After an intake: the most recent links first, the newest current.
    void showRecent();
    // Selects the selector item equal to a group label and runs the search, when found
    // past "TODOS".
    void selectGroup(const QString& label);
    void EBusquedaChange();
    void MAbrirEnlaceExecute();
    void AbrirEnlacesYa(const QList<int>& rows);
    void MGuiaExecute();
    bool searchBoxKey(QKeyEvent* key);
    bool gridKey(QKeyEvent* key);
    QList<int> selectedRows() const;
    QString guidePath() const;

    TMD& m_md;
    Platform& m_platform;
    std::unique_ptr<PictureCache> m_pictures;
    LinkListModel* m_model;
    LinkGridDelegate* m_delegate;
    Countdown* m_countdown;
    Statement m_statement;
    bool m_shown = false;
    bool m_silentSearchChange = false;

    QLabel* LTitulo;
    QCheckBox* CKBuscaAuto;
    QPushButton* BotBorrarFiltro;
    QLineEdit* EBusqueda;
    QPushButton* BotBuscar;
    QLabel* LTextoBusqueda;
    QCheckBox* CKDireccion;
    QLabel* LBuscar;
    QPushButton* BotGrupo;
    QComboBox* ComboGrupos;
    RadioGroup* ROrden;
    QLabel* LTiempo1;
    QLabel* LSegundos;
    QPushButton* BotCerrar;
    QPushButton* BotGuia;
    QPushButton* BotEscape;
    QPushButton* BotFavoritos;
    QPushButton* BotAnadirEnlace;
    QLabel* LSeleccionaEnlace;
    QLabel* LNum;
    QTableView* DBGrid1;
    QLabel* PanelInfo;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel4;
    QMenu* PopMenuPoner;
    QMenu* PopupMenuNuevo;
    QMenu* m_gridMenu = nullptr;
    QAction* MAbrirEnlace;
    QAction* MNuevoEnlace;
    QAction* MEditarEnlace;
    QAction* MBorrarEnlace;
    QAction* MPegarEnlace;
    QAction* Abrirenlace1;
    QAction* Abrircomoadministrador1;
    QMenu* Abrircon1;
    QAction* EditarEnlace1;
    QAction* BorrarEnlace1;
    QAction* VerEnlace;
    QAction* AsignarPrioridad1;
    QMenu* AsignarGrupo1;
    QAction* Borrargrupo1;
    QAction* BorrarGrupoYEnlaces1;
    QAction* AnadirFavorPersonal1;
    QAction* QuitarFavorPersonal1;
    QAction* AadirFavorito1;
    QAction* AbrirUbicacion1;
    QAction* CopiarEnlace;
    QAction* PegarEnlace1;
    QAction* BorraFisicamente;
    QMenu* PopupMenuGrupos;
    QAction* MGuia;
};
