#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <utility>

class QPainter;

// Draws a line of text in large type from pictures of its glyphs, each drawn once and kept.
// Qt keeps pictures of glyphs up to 64 pixels only and fills the outline of every larger glyph
// again at each paint: the total's 120-point figure took a millisecond of every scan. Smaller
// text is drawn by Qt, whose own pictures place glyphs between pixels.
class LargeGlyphs {
public:
    // The width of `text` in `font` on one line, as it is drawn.
    qreal width(const QString &text, const QFont &font);
    // `text` in `font` and `colour`, the left end of its baseline at `origin`.
    void draw(QPainter &painter, QPointF origin, const QString &text, const QFont &font,
              const QColor &colour);

private:
    struct Glyph {
        QImage picture;
        QPoint offset;  // of the picture's top left from the glyph's origin
    };
    void layOut(const QString &text, const QFont &font);
    const Glyph &glyph(const QRawFont &font, quint32 index);

    // The text last laid out, and its glyphs.
    QString m_text;
    QFont m_font;
    QList<QGlyphRun> m_runs;
    qreal m_ascent = 0;
    qreal m_width = 0;
    // Pictures in one colour at one pixel ratio.
    QColor m_colour;
    qreal m_pixelRatio = 0;
    QHash<std::pair<QRawFont, quint32>, Glyph> m_glyphs;
};
