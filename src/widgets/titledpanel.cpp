/*
 * Paints a framed panel and keeps its contents margins clear of the title bar. titleHeight() is
 * the shared measure: updateMargins() reserves that height and paintEvent() fills it, so the two
 * agree only if the margins are renewed whenever the caption or the font changes. Colour changes
 * need just a repaint.
 */
#include "widgets/titledpanel.h"

#include "common/colors.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int borderWidth = 2;
constexpr int titlePadding = 4;
constexpr qreal cornerRadius = 6;

QFont titleFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

}  // namespace

TitledPanel::TitledPanel(const QString &caption, QWidget *parent)
    : QFrame(parent), m_caption(caption)
{
    setFrameShape(QFrame::NoFrame);
    m_colours = {16514043, 14474460, 16777215, 13130273, 14993077, 16744576};
    updateMargins();
}

void TitledPanel::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // A caption that becomes empty or stops being so removes or adds the title bar, which moves
    // the children.
    updateMargins();
    update();
}

void TitledPanel::setColours(const PanelColours &colours)
{
    if (m_colours == colours)
        return;
    m_colours = colours;
    update();
}

void TitledPanel::setColour(qint64 PanelColours::*property, qint64 colour)
{
    // Changing a copy lets setColours() compare old with new and skip the repaint when nothing
    // differs.
    PanelColours changed = m_colours;
    changed.*property = colour;
    setColours(changed);
}

int TitledPanel::titleHeight() const
{
    if (m_caption.isEmpty())
        return 0;
    // Measured in the bold font that paintEvent() uses. A font height of 18 gives 26, and a top
    // margin of 28 with the border.
    return QFontMetrics(titleFont(font())).height() + 2 * titlePadding;
}

void TitledPanel::updateMargins()
{
    setContentsMargins(borderWidth, borderWidth + titleHeight(), borderWidth, borderWidth);
}

bool TitledPanel::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // Once polished, QFrame sets margins for its frame alone, which would put the children
    // over the title bar.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)
        updateMargins();
    return handled;
}

void TitledPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateMargins();
    QFrame::changeEvent(event);
}

void TitledPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A pen is centred on its path, so moving the outline in by half the border keeps the whole
    // stroke inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(borderWidth / 2.0, borderWidth / 2.0,
                                                -borderWidth / 2.0, -borderWidth / 2.0);
    QPainterPath outline;
    outline.addRoundedRect(outer, cornerRadius, cornerRadius);

    QLinearGradient background(outer.topLeft(), outer.bottomLeft());
    background.setColorAt(0, WinColor::toQColor(m_colours.backcolor1));
    background.setColorAt(1, WinColor::toQColor(m_colours.backcolor2));
    painter.fillPath(outline, background);

    const int title = titleHeight();
    if (title > 0) {
        // The bar starts in the middle of the border, so half the border is added to end it where
        // the contents begin: 1 + 1 + 26 = 28.
        const QRectF bar(outer.left(), outer.top(), outer.width(), borderWidth / 2.0 + title);
        QLinearGradient titleGradient(bar.topLeft(), bar.topRight());
        titleGradient.setColorAt(0, WinColor::toQColor(m_colours.titlecolor1));
        titleGradient.setColorAt(1, WinColor::toQColor(m_colours.titlecolor2));
        painter.save();
        // Without the clip the bar's square corners would stick out past the rounded outline.
        painter.setClipPath(outline);
        painter.fillRect(bar, titleGradient);
        painter.restore();

        const QFont captionFont = titleFont(font());
        const QRect textArea = QRect(borderWidth + 2 * titlePadding, borderWidth,
                                     width() - 2 * borderWidth - 4 * titlePadding, title);
        painter.setFont(captionFont);
        painter.setPen(WinColor::toQColor(m_colours.captionColor));
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(captionFont).elidedText(m_caption, Qt::ElideRight,
                                                              textArea.width()));
    }

    // The border comes last, to cover the edges of the background and the title bar.
    painter.setPen(QPen(WinColor::toQColor(m_colours.borderColor), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
