#include "widgets/largeglyphs.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// The largest glyph, in device pixels, whose picture Qt keeps itself.
constexpr qreal qtKeptGlyphPixels = 64;
// More glyphs than a figure in any font has; past that the pictures are drawn anew.
constexpr qsizetype keptGlyphs = 256;

}  // namespace

void LargeGlyphs::layOut(const QString &text, const QFont &font)
{
    if (text == m_text && font == m_font && !m_runs.isEmpty())
        return;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    m_text = text;
    m_font = font;
    m_runs = layout.glyphRuns();
    m_ascent = line.ascent();
    m_width = line.naturalTextWidth();
}

qreal LargeGlyphs::width(const QString &text, const QFont &font)
{
    layOut(text, font);
    return m_width;
}

void LargeGlyphs::draw(QPainter &painter, QPointF origin, const QString &text, const QFont &font,
                       const QColor &colour)
{
    layOut(text, font);
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    const bool large = !m_runs.isEmpty()
                       && m_runs.first().rawFont().pixelSize() * pixelRatio > qtKeptGlyphPixels;
    if (!large) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(origin, text);
        return;
    }
    if (colour != m_colour || pixelRatio != m_pixelRatio || m_glyphs.size() > keptGlyphs) {
        m_glyphs.clear();
        m_colour = colour;
        m_pixelRatio = pixelRatio;
    }
    // Each glyph stands on a whole pixel: half a pixel is nothing beside a glyph this large,
    // and one picture serves every place.
    const QPointF top(origin.x(), origin.y() - m_ascent);
    for (const QGlyphRun &run : std::as_const(m_runs)) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const Glyph &picture = glyph(rawFont, indexes[i]);
            const QPoint at = (top + positions[i]).toPoint() + picture.offset;
            painter.drawImage(at, picture.picture);
        }
    }
}

const LargeGlyphs::Glyph &LargeGlyphs::glyph(const QRawFont &font, quint32 index)
{
    const auto key = std::make_pair(font, index);
    const auto kept = m_glyphs.constFind(key);
    if (kept != m_glyphs.cend())
        return *kept;

    // A pixel of room on every side for the antialiased edge.
    const QRect bounds = font.boundingRect(index).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage picture(bounds.size() * m_pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(m_pixelRatio);
    picture.fill(Qt::transparent);
    QGlyphRun single;
    single.setRawFont(font);
    single.setGlyphIndexes({index});
    single.setPositions({QPointF(0, 0)});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_colour);
    painter.drawGlyphRun(-bounds.topLeft(), single);
    painter.end();
    return *m_glyphs.insert(key, {picture, bounds.topLeft()});
}
