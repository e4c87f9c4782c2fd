#pragma once

#include "catalogue/Candidates.h"

#include <QAbstractListModel>

#include <vector>

// The candidates of the import window, each with its tick. Held as a plain list, so that the
// hundreds of thousands of a large bookmark file are listed at once.
class CandidateList : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Adds the candidates at the end, unticked.
    void append(const QList<Candidate>& candidates);
    void clear();
    // Ticks or unticks every candidate; one with a note (a page the catalogue holds already, a
    // file of this machine) stays unticked.
    void setAllTicked(bool ticked);
    int tickedCount() const { return m_tickedCount; }
    QList<Candidate> ticked() const;

Q_SIGNALS:
    void ticksChanged();

private:
    QList<Candidate> m_candidates;
    std::vector<bool> m_ticked;
    int m_tickedCount = 0;
};
