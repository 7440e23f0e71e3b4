#include "grids/celltexts.h"

#include "common/numbertext.h"
#include "common/oneline.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTransform>

namespace {

// More than the cells of a long cart seen at every column width the screen gives them; past
// that the texts are laid out anew rather than kept for ever.
constexpr qsizetype keptTexts = 4096;

// The width and height of a line of text as the styles lay it out in a cell.
QSizeF lineSize(const QString &line, const QFont &font)
{
    QTextLayout layout(line, font);
    layout.beginLayout();
    const QTextLine laid = layout.createLine();
    layout.endLayout();
    return {laid.naturalTextWidth(), laid.height()};
}

}  // namespace

const CellTexts::Laid &CellTexts::laidOut(const QString &text, int room, const QFont &font,
                                          Qt::TextElideMode elide)
{
    if (font != m_font || m_laid.size() >= keptTexts) {
        m_laid.clear();
        m_font = font;
    }
    const auto key = std::make_pair(text, room);
    const auto kept = m_laid.constFind(key);
    if (kept != m_laid.cend())
        return *kept;

    const QString line = onOneLine(text);
    QSizeF size = lineSize(line, font);
    QString fitted = line;
    if (size.width() > room) {
        fitted = QFontMetrics(font).elidedText(line, elide, qMax(0, room));
        size = lineSize(fitted, font);
    }
    QStaticText shown(fitted);
    shown.setTextFormat(Qt::PlainText);
    shown.prepare(QTransform(), font);
    // Rounded to whole pixels as the styles round them, so that every text stands where the
    // style put it.
    return *m_laid.insert(key, {shown, size.toSize(), NumberText::parse(text).has_value()});
}
