#pragma once

#include "catalogue/Duplicates.h"

#include <QDialog>

class TMD;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The links that name the same page, in sets: the user keeps one link of each set ticked for
// merging, and "Fusionar" merges them all in one step.
class TFormDuplicados : public QDialog
{
    Q_OBJECT

public:
    explicit TFormDuplicados(TMD& md, QWidget* parent = nullptr);

    // How many links the merges took away.
    int Quitados = 0;

private:
    void search();
    void present(const QList<DuplicateSet>& sets);
    void keepOnly(QTreeWidgetItem* kept);
    QList<Duplicates::Merge> chosenMerges() const;
    void BotFusionarClick();

    TMD& m_md;
    QLabel* LResumen;
    QTreeWidget* ArbolDuplicados;
    QPushButton* BotFusionar;
    QPushButton* BotCerrar;
};
