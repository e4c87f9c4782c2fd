/*
 * Sorts key presses for a three-digit priority box, and holds a line edit to up to three digits
 * through its maximum length and a validator.
 */
#include "components/PriorityKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

PriorityKey priorityKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.text() == u'.')
        return PriorityKey::Enter;
    if (key.key() == Qt::Key_Backspace)
        return PriorityKey::Take;
    const QString text = key.text();
    const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
    // Keys that type nothing (arrows, Tab, Esc) keep their usual meaning: Esc cancels.
    return digit || text.isEmpty() || !text.at(0).isPrint() ? PriorityKey::Take : PriorityKey::Swallow;
}

void holdToPriority(QLineEdit* box)
{
    box->setMaxLength(3);
    // The validator also checks pasted or dropped text, which the maximum length alone would let
    // through with letters in it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), box));
}
