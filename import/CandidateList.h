#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// The candidate lines of the import window, each with its tick. Held as plain lines, so that
// the hundreds of thousands of a large bookmark file are listed at once.
class CandidateList : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Adds the lines at the end, unticked.
    void append(const QStringList& lines);
    void clear();
    void setAllTicked(bool ticked);
    int tickedCount() const { return m_tickedCount; }
    QStringList tickedLines() const;

Q_SIGNALS:
    void ticksChanged();

private:
    QStringList m_lines;
    std::vector<bool> m_ticked;
    int m_tickedCount = 0;
};
