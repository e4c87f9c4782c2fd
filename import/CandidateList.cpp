/*
 * Implements the flat, checkable list model declared in CandidateList.h. m_candidates holds the
 * rows, m_ticked keeps one flag per row in the same order, and m_tickedCount stays equal to the
 * number of true flags through setData, append, clear and setAllTicked. setData and clear emit
 * ticksChanged; setAllTicked emits only dataChanged.
 */
#include "import/CandidateList.h"

#include <QColor>

int CandidateList::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, which keeps the model a flat list.
    return parent.isValid() ? 0 : int(m_candidates.size());
}

QVariant CandidateList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Candidate& candidate = m_candidates.at(index.row());
    if (role == Qt::DisplayRole)
        return candidate.note.isEmpty() ? candidate.line
                                        : candidate.line + QStringLiteral("   (") + candidate.note + u')';
    if (role == Qt::ForegroundRole && !candidate.note.isEmpty())
        return QColor(Qt::gray);
    if (role == Qt::CheckStateRole)
        return m_ticked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool CandidateList::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    const auto row = size_t(index.row());
    // The count moves only when the tick really changes, so setting Checked twice on one row adds
    // 1 only once.
    if (m_ticked[row] != ticked) {
        m_ticked[row] = ticked;
        m_tickedCount += ticked ? 1 : -1;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        Q_EMIT ticksChanged();
    }
    return true;
}

Qt::ItemFlags CandidateList::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

void CandidateList::append(const QList<Candidate>& candidates)
{
    if (candidates.isEmpty())
        return;
    // New rows are numbered from the current end: with 3 rows and 2 new candidates, the new rows
    // are 3 and 4. An empty list returns early, since it would give a last row before the first.
    beginInsertRows({}, int(m_candidates.size()), int(m_candidates.size() + candidates.size() - 1));
    m_candidates += candidates;
    m_ticked.resize(size_t(m_candidates.size()), false);
    endInsertRows();
}

void CandidateList::clear()
{
    beginResetModel();
    m_candidates.clear();
    m_ticked.clear();
    m_tickedCount = 0;
    endResetModel();
    Q_EMIT ticksChanged();
}

void CandidateList::setAllTicked(bool ticked)
{
    m_tickedCount = 0;
    for (qsizetype row = 0; row < m_candidates.size(); ++row) {
        // Rows with a note stay unticked even when every row is ticked, and the count is rebuilt
        // from zero.
        m_ticked[size_t(row)] = ticked && m_candidates.at(row).note.isEmpty();
        m_tickedCount += m_ticked[size_t(row)] ? 1 : 0;
    }
    if (!m_candidates.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_candidates.size()) - 1), {Qt::CheckStateRole});
}

QList<Candidate> CandidateList::ticked() const
{
    QList<Candidate> ticked;
    ticked.reserve(m_tickedCount);
    for (qsizetype row = 0; row < m_candidates.size(); ++row) {
        if (m_ticked[size_t(row)])
            ticked << m_candidates.at(row);
    }
    return ticked;
}
