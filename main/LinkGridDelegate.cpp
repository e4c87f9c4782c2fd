/*
 * Paints each cell of the link grid by hand. The background comes from the palette, the icon
 * column shows the model's picture, and every other column is one line of elided text in a font
 * chosen by column. The four fonts are built once from the family given, with sizes in pixels.
 * Text is cut to the cell width less the left indent and an end margin, the same width shownText
 * reports to callers, so what they measure matches what is drawn.
 */
#include "main/LinkGridDelegate.h"

#include "catalogue/LinkListModel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int TextIndent = 10;
constexpr int TextEndMargin = 4;

QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

LinkGridDelegate::LinkGridDelegate(const QString& fontFamily, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_gridFont(pixelFont(fontFamily, 27))
    , m_titleFont(pixelFont(fontFamily, 15))
    , m_groupFont(pixelFont(fontFamily, 13))
    , m_priorityFont(pixelFont(fontFamily, 11))
{ }

void LinkGridDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    if (index.column() == LinkListModel::Icono) {
        paintPicture(painter, option.rect, index);
    } else {
        // Group and priority texts start at 9 pixels from the cell top instead of 8.
        const int top
            = index.column() == LinkListModel::Prioridad || index.column() == LinkListModel::NomGrupo ? 9 : 8;
        painter->setFont(fontOf(index.column()));
        // The title of a link whose last check failed is drawn in red.
        const bool failing = index.column() == LinkListModel::Titulo
            && !index.data(LinkListModel::FailureRole).toString().isEmpty();
        // Selection takes precedence: a failing title in a selected row uses the highlighted text
        // colour, not red.
        painter->setPen(selected ? palette.highlightedText().color()
                : failing        ? QColor(Qt::red)
                                 : palette.text().color());
        // The clip keeps the drawn text inside its own cell.
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(TextIndent, top, 0, 0),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownText(index, option.rect.width()));
    }
    painter->restore();
}

QString LinkGridDelegate::shownText(const QModelIndex& index, int cellWidth) const
{
    // For example, a 200-pixel cell leaves 186 pixels for the text before it is cut with an
    // ellipsis.
    return QFontMetrics(fontOf(index.column()))
        .elidedText(index.data().toString(), Qt::ElideRight, cellWidth - TextIndent - TextEndMargin);
}

void LinkGridDelegate::paintPicture(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const QImage picture = index.data(LinkListModel::PictureRole).value<QImage>();
    if (picture.isNull())
        return;
    painter->setClipRect(cell);
    painter->drawImage(cell, picture);
    const int left = (cell.width() - picture.width()) / 2;
    const int top = (cell.height() - picture.height()) / 2;
    painter->drawImage(cell.left() + left, cell.top() + top, picture);
}

QFont LinkGridDelegate::fontOf(int column) const
{
    switch (column) {
    case LinkListModel::Titulo:
        return m_titleFont;
    case LinkListModel::NomGrupo:
        return m_groupFont;
    case LinkListModel::Prioridad:
        return m_priorityFont;
    default:
        return m_gridFont;
    }
}
