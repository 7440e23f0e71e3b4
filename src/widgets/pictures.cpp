/*
 * Paints each picture on a new transparent pixmap and returns it by value. The functions share the
 * brand colours and transparentPixmap() and do not call one another, so each can be changed alone.
 * Most measurements are fractions of the requested size, while some corner radii, margins and pen
 * widths are fixed in pixels. Shapes are laid from back to front, so the order of the drawing
 * calls decides what stays visible.
 */
#include "widgets/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor brandBlue(0x0d, 0x3b, 0x82);
const QColor brandTeal(0x11, 0x9d, 0xa4);
const QColor brandOrange(0xf2, 0x8c, 0x28);

QPixmap transparentPixmap(QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so without this the unpainted parts could show garbage.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

namespace Pictures {

QPixmap logo(int side)
{
    QPixmap pixmap = transparentPixmap(QSize(side, side));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, side - 2, side - 2);
    QLinearGradient ground(box.topLeft(), box.bottomRight());
    ground.setColorAt(0, brandBlue);
    ground.setColorAt(1, brandTeal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(box, side * 0.2, side * 0.2);
    // An orange underline under the letters, like a receipt's tear-off edge.
    painter.setBrush(brandOrange);
    painter.drawRoundedRect(QRectF(side * 0.2, side * 0.74, side * 0.6, side * 0.07), 2, 2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Multiplying before dividing keeps the integer arithmetic useful: a side of 64 gives 2880 /
    // 100 = 28, whereas 45 / 100 alone would be 0.
    font.setPixelSize(qMax(6, side * 45 / 100));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The box for the letters ends at 0.72 of the side, just above the underline at 0.74, so they
    // are centred at 0.41 and not in the middle of the square.
    painter.drawText(QRectF(0, side * 0.1, side, side * 0.62), Qt::AlignCenter,
                     QStringLiteral("TV"));
    return pixmap;
}

QPixmap wordmark(QSize size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(qMax(6, size.height() * 7 / 10));
    painter.setFont(font);
    const QString first = QStringLiteral("Tavo ");
    const QString second = QStringLiteral("Vuzod");
    const QFontMetrics metrics(font);
    int x = 0;
    // drawText() takes the baseline, not the top. With a height of 40, an ascent of 26 and a
    // descent of 6 it lies at 30, and the text spans 4 to 36.
    const int baseline = (size.height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(brandBlue);
    painter.drawText(x, baseline, first);
    // The advance includes the trailing space of the first word, which separates the two. Nothing
    // shrinks the text to the width, so a narrow pixmap cuts off its right end.
    x += metrics.horizontalAdvance(first);
    painter.setPen(brandOrange);
    painter.drawText(x, baseline, second);
    return pixmap;
}

QPixmap smallKeyboard(int width, int height)
{
    QPixmap picture = transparentPixmap(QSize(width, height));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 60, 60));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 4, 4);
    painter.setBrush(QColor(235, 235, 235));
    // Three pixels are left free on each side. A picture of 48 by 27 gets cells of 7 by 7, and
    // every key is drawn a pixel smaller all round, here 5 by 5.
    const qreal keyW = (width - 6) / 6.0;
    const qreal keyH = (height - 6) / 3.0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            // In the bottom row the four middle cells form one space bar. It is drawn once, at
            // column 1, and the other three columns are skipped.
            if (row == 2 && col > 0 && col < 5) {
                if (col == 1)
                    painter.drawRect(QRectF(3 + keyW + 1, 3 + 2 * keyH + 1, 4 * keyW - 2, keyH - 2));
                continue;
            }
            painter.drawRect(QRectF(3 + col * keyW + 1, 3 + row * keyH + 1, keyW - 2, keyH - 2));
        }
    return picture;
}

QPixmap keyboard(QSize size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, size.height() * 0.15, size.width() - 2, size.height() * 0.7);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    painter.setBrush(QColor(0x4a, 0x4f, 0x57));
    painter.drawRoundedRect(body, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
    const int columns = 10;
    const qreal gap = body.width() * 0.02;
    // Ten keys need eleven gaps, and four rows need five. The gap comes from the width in both
    // directions: a body 100 wide has gaps of 2 and keys of 7.8.
    const qreal keyWidth = (body.width() - gap * (columns + 1)) / columns;
    const qreal keyHeight = (body.height() - gap * 5) / 4;
    for (int row = 0; row < 3; ++row) {
        // Each lower row starts 0.3 of a key further in and has one key fewer: 10, 9, then 8.
        const qreal indent = row * keyWidth * 0.3;
        for (int column = 0; column < columns - row; ++column) {
            const qreal x = body.left() + gap + indent + column * (keyWidth + gap);
            const qreal y = body.top() + gap + row * (keyHeight + gap);
            painter.drawRoundedRect(QRectF(x, y, keyWidth, keyHeight), 2, 2);
        }
    }
    const qreal spaceY = body.top() + gap + 3 * (keyHeight + gap);
    painter.drawRoundedRect(QRectF(body.left() + body.width() * 0.25, spaceY, body.width() * 0.5,
                                   keyHeight),
                            2, 2);
    return pixmap;
}

QPixmap reports(QSize size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.drawLine(QPointF(w * 0.08, h * 0.1), QPointF(w * 0.08, h * 0.9));
    painter.drawLine(QPointF(w * 0.08, h * 0.9), QPointF(w * 0.95, h * 0.9));
    const qreal heights[] = {0.3, 0.5, 0.42, 0.7};
    const QColor colours[] = {brandTeal, brandBlue, brandTeal, brandBlue};
    const qreal barWidth = w * 0.14;
    QPainterPath trend;
    for (int i = 0; i < 4; ++i) {
        const qreal x = w * 0.16 + i * (barWidth + w * 0.06);
        // A height of 1 would fill 0.8 of the picture above the axis at 0.9. With h = 100 the bar
        // of 0.7 is 56 high, its top is at 34, and its trend point is at 26.
        const qreal top = h * 0.9 - heights[i] * h * 0.8;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[i]);
        painter.drawRect(QRectF(x, top, barWidth, h * 0.9 - top));
        const QPointF point(x + barWidth / 2, top - h * 0.08);
        if (i == 0)
            trend.moveTo(point);
        else
            trend.lineTo(point);
    }
    // The trend is stroked after the loop, so that no later bar covers it. The brush is cleared
    // first, or the open path would be filled as a shape.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brandOrange, 3));
    painter.drawPath(trend);
    return pixmap;
}

QPixmap dayStep(QSize size, bool forward)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, size.width() - 2, size.height() - 2);
    QLinearGradient ground(box.topLeft(), box.bottomLeft());
    ground.setColorAt(0, brandTeal);
    ground.setColorAt(1, brandBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawEllipse(box);
    // The arrow is drawn pointing right and mirrored for a step back.
    if (!forward) {
        // Together the two calls map x to width - x, so the tip at 0.78 lands at 0.22. The shift
        // has to come first: after the mirroring it would push the arrow off the left side. The
        // disc is already painted and stays as it is.
        painter.translate(size.width(), 0);
        painter.scale(-1, 1);
    }
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath arrow;
    arrow.moveTo(w * 0.25, h * 0.42);
    arrow.lineTo(w * 0.50, h * 0.42);
    arrow.lineTo(w * 0.50, h * 0.26);
    arrow.lineTo(w * 0.78, h * 0.50);
    arrow.lineTo(w * 0.50, h * 0.74);
    arrow.lineTo(w * 0.50, h * 0.58);
    arrow.lineTo(w * 0.25, h * 0.58);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return pixmap;
}

QPixmap calendar(QSize size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size.width() * 0.08, size.height() * 0.12, size.width() * 0.84,
                      size.height() * 0.8);
    painter.setPen(QPen(brandBlue, qMax(1.0, size.width() / 32.0)));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(page, 4, 4);
    // The red band at the top, with two rings holding the page.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
    painter.drawRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.24));
    painter.setBrush(brandBlue);
    // The rings run from 0.04 to 0.20 of the height and so straddle the top edge of the page at
    // 0.12.
    for (const qreal x : {0.3, 0.7})
        painter.drawRoundedRect(QRectF(page.left() + page.width() * x - 2, size.height() * 0.04,
                                       4, size.height() * 0.16),
                                2, 2);
    // Days as a grid of squares, the current one in orange.
    const qreal cell = page.width() / 5.5;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            painter.setBrush(row == 1 && column == 2 ? brandOrange : brandTeal);
            painter.drawRect(QRectF(page.left() + cell * (0.6 + column * 1.2),
                                    page.top() + page.height() * 0.34 + row * cell * 1.15,
                                    cell * 0.8, cell * 0.8));
        }
    return pixmap;
}

}  // namespace Pictures
