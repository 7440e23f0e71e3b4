#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <utility>

// The texts of a grid's cells, each laid out once and kept ready to draw: the cart repaints
// every cell in sight at each scan, and laying each text out again at every paint (the style
// does it three times a cell) took most of the time of a scan.
class CellTexts {
public:
    struct Laid {
        QStaticText text;  // on one line, cut with an ellipsis to the room it had
        QSize size;        // of the line, to align it in its cell
        bool isNumber;     // the cell's text reads as a number (numbers are right-aligned)
    };

    // `text` in `font` on one line (a line break or tab from a spreadsheet cell is a blank),
    // cut as `elide` says when it is wider than `room` pixels.
    const Laid &laidOut(const QString &text, int room, const QFont &font, Qt::TextElideMode elide);

private:
    QFont m_font;  // every kept text is laid out in it
    QHash<std::pair<QString, int>, Laid> m_laid;
};
