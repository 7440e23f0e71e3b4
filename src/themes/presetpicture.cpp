/*
 * Paints a small sales screen by looking up control colours in the preset table by object name and
 * property, so a changed table value shows here without touching this code. The paint event fits a
 * 16:10 area into the widget, and the regions are placed as fractions of that area. Painting goes
 * from back to front, so a panel has to come before the displays and buttons that lie on it. Some
 * colours, such as those of the notes, are fixed here and do not follow the preset.
 */
#include "themes/presetpicture.h"

#include "common/colors.h"
#include "themes/presettable.h"

#include <QPainter>

namespace {

// A colour of the preset table: the first assignment of `property` to the control `name`.
QColor tableColour(int preset, const QString &name, const char *property)
{
    // Both comparisons are case-sensitive. A name or property the table does not hold ends in
    // white instead of an error, so a misspelt one shows up just as a white patch.
    for (const Presets::Assignment &assignment : Presets::table())
        if (assignment.objectName == name && qstrcmp(assignment.property, property) == 0)
            return WinColor::toQColor(assignment.value(preset));
    return Qt::white;
}

// Draws a gradient control (button, display, panel) in its resting colours.
void drawGradient(QPainter &painter, const QRectF &area, int preset, const QString &name,
                  bool withCaption = true)
{
    QLinearGradient face(area.topLeft(), area.bottomLeft());
    face.setColorAt(0, tableColour(preset, name, "backcolor1"));
    face.setColorAt(1, tableColour(preset, name, "backcolor2"));
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter.setBrush(face);
    // The inset of half a pixel keeps the outline within the control's own area.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (!withCaption)
        return;
    // The caption as a short bar in the text colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(tableColour(preset, name, "forecolor"));
    // The bar takes half the control's width, centred, and an eighth of its height but at least
    // 1.5. A control of 40 by 16 gets a bar of 20 by 2; at a height of 8 the eighth would be 1, so
    // 1.5 is used.
    const QRectF caption(area.center().x() - area.width() / 4, area.center().y() - 1,
                         area.width() / 2, qMax(1.5, area.height() / 8));
    painter.drawRect(caption);
}

void drawPlain(QPainter &painter, const QRectF &area, int preset, const QString &name)
{
    painter.setPen(Qt::NoPen);
    // Plain controls are listed under "BackColor", gradient ones under "backcolor1" and
    // "backcolor2", so the two helpers cannot stand in for each other.
    painter.setBrush(tableColour(preset, name, "BackColor"));
    painter.drawRect(area);
}

// The sales screen's regions in shares of the picture: the total and the entry row above the
// cart, the keys and money in the middle, the right strip and the bottom row.
void drawSalesScreen(QPainter &painter, const QRectF &r, int preset)
{
    // Turns shares of the picture into a rectangle: in a picture of 320 by 200 at the origin,
    // part(0.01, 0.01, 0.58, 0.20) is at (3.2, 2) and measures 185.6 by 40.
    const auto part = [&r](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(r.left() + x * r.width(), r.top() + y * r.height(), w * r.width(),
                      h * r.height());
    };
    painter.fillRect(r, Qt::white);

    drawGradient(painter, part(0.01, 0.01, 0.58, 0.20), preset, QStringLiteral("toplam"));
    drawPlain(painter, part(0.01, 0.23, 0.14, 0.06), preset, QStringLiteral("adet"));
    drawPlain(painter, part(0.17, 0.23, 0.30, 0.06), preset, QStringLiteral("barkod"));
    drawGradient(painter, part(0.48, 0.22, 0.11, 0.08), preset, QStringLiteral("urunbulmak"));

    // The cart: heading, lines and grid lines.
    const QRectF cart = part(0.01, 0.32, 0.58, 0.55);
    // The whole cart is filled with the colour beyond the cells first; the heading and the lines
    // then cover the upper four tenths, and the rest stays visible as the empty area.
    painter.fillRect(cart, tableColour(preset, QStringLiteral("satisekrani1"), "beyondcells"));
    const QRectF heading(cart.left(), cart.top(), cart.width(), cart.height() / 10);
    painter.fillRect(heading, tableColour(preset, QStringLiteral("satisekrani1"), "fixedback"));
    const QRectF lines(cart.left(), heading.bottom(), cart.width(), cart.height() * 3 / 10);
    painter.fillRect(lines, tableColour(preset, QStringLiteral("satisekrani1"), "cellback"));
    painter.setPen(QPen(tableColour(preset, QStringLiteral("satisekrani1"), "gridlines"), 0.5));
    for (int row = 1; row <= 3; ++row) {
        const qreal y = heading.bottom() + row * lines.height() / 3;
        painter.drawLine(QPointF(cart.left(), y), QPointF(cart.right(), y));
    }
    painter.setPen(QPen(tableColour(preset, QStringLiteral("satisekrani1"), "celltext"), 1));
    for (int row = 0; row < 3; ++row) {
        const qreal y = heading.bottom() + (row + 0.5) * lines.height() / 3;
        painter.drawLine(QPointF(cart.left() + 4, y), QPointF(cart.left() + cart.width() / 3, y));
    }

    // Quantity keys.
    const QRectF keys = part(0.61, 0.01, 0.20, 0.29);
    painter.fillRect(keys, QColor(255, 255, 192));
    // One table row gives tus_0 to tus_11 the same colours, so tus_0 can stand for all twelve
    // keys. The inset of 1 on each side lets the fixed background show between them.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            drawGradient(painter,
                         QRectF(keys.left() + col * keys.width() / 3, keys.top() + row * keys.height() / 4,
                                keys.width() / 3, keys.height() / 4)
                             .adjusted(1, 1, -1, -1),
                         preset, QStringLiteral("tus_0"), false);

    // Money panel with the given and change displays.
    const QRectF money = part(0.61, 0.32, 0.20, 0.55);
    // The table has no "forecolor" for vkFrame2, so a caption bar would come out white; it is left
    // out.
    drawGradient(painter, money, preset, QStringLiteral("vkFrame2"), false);
    painter.setPen(Qt::NoPen);
    // Bars 0.07 of the panel high follow each other every 0.09, and the sixth ends at about 0.52
    // of the panel, above the two displays drawn next.
    for (int note = 0; note < 6; ++note) {
        painter.setBrush(QColor(120 + note * 20, 170, 120));
        painter.drawRect(QRectF(money.left() + 3, money.top() + 3 + note * money.height() * 0.09,
                                money.width() - 6, money.height() * 0.07));
    }
    drawGradient(painter, part(0.62, 0.70, 0.18, 0.07), preset, QStringLiteral("verilen"));
    drawGradient(painter, part(0.62, 0.79, 0.18, 0.07), preset, QStringLiteral("kalan"));

    // Right strip: clock, quick buttons, the tender buttons.
    const QRectF strip = part(0.82, 0.01, 0.17, 0.86);
    drawPlain(painter, strip, preset, QStringLiteral("Frame1"));
    painter.setPen(QPen(tableColour(preset, QStringLiteral("saat"), "ForeColor"), 1.5));
    painter.drawLine(QPointF(strip.left() + strip.width() * 0.2, strip.top() + strip.height() * 0.08),
                     QPointF(strip.right() - strip.width() * 0.2, strip.top() + strip.height() * 0.08));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) {
            const QRectF button(strip.left() + col * strip.width() / 2,
                                strip.top() + strip.height() * (0.15 + row * 0.09),
                                strip.width() / 2, strip.height() * 0.09);
            // The table holds just the lower colours of the quick buttons, so the white upper
            // colour is set here. drawGradient() would also add a caption bar, for which they have
            // no colour.
            QLinearGradient face(button.topLeft(), button.bottomLeft());
            face.setColorAt(0, Qt::white);
            face.setColorAt(1, tableColour(preset, QStringLiteral("kisayol_0"), "backcolor2"));
            painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
            painter.setBrush(face);
            painter.drawRoundedRect(button.adjusted(1, 1, -1, -1), 2, 2);
        }
    drawGradient(painter, part(0.83, 0.53, 0.15, 0.07), preset, QStringLiteral("vkCommand5"));
    drawPlain(painter, part(0.83, 0.63, 0.15, 0.06), preset, QStringLiteral("ver2"));
    drawGradient(painter, part(0.83, 0.71, 0.15, 0.07), preset, QStringLiteral("ver3"));
    drawGradient(painter, part(0.83, 0.79, 0.15, 0.07), preset, QStringLiteral("vsil"));

    // Bottom row.
    const QStringList bottom{QStringLiteral("kaydet"), QStringLiteral("nakit"), QStringLiteral("satisiptal"),
                             QStringLiteral("fiyatgor"), QStringLiteral("vkCommand2"), QStringLiteral("vkCommand3"),
                             QStringLiteral("vkCommand1"), QStringLiteral("vkCommand4"), QStringLiteral("kapat")};
    const QRectF row = part(0.01, 0.89, 0.98, 0.10);
    for (int i = 0; i < bottom.size(); ++i)
        drawGradient(painter,
                     QRectF(row.left() + i * row.width() / bottom.size(), row.top(),
                            row.width() / bottom.size(), row.height())
                         .adjusted(1, 0, -1, 0),
                     preset, bottom[i]);
}

}  // namespace

PresetPicture::PresetPicture(int preset, QWidget *parent) : QWidget(parent), m_preset(preset)
{
    // With the size hint ignored the layout alone decides the size, down to the minimum below.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(160, 90);
}

void PresetPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps the screen's 16:10 shape, centred in the box.
    QSizeF shape(16, 10);
    // A widget of 160 by 90 gives a shape of 144 by 90, which leaves 8 free on the left and on the
    // right.
    shape.scale(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF area(QPointF((width() - shape.width()) / 2, (height() - shape.height()) / 2), shape);
    drawSalesScreen(painter, area, m_preset);
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    // The last button's brush is still set at this point and would fill the whole picture.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}
