#include "utility/hallimzda.h"

#include "session/focushandover.h"
#include "session/windowplacement.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

hallimzda::hallimzda(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      logo(new QLabel(this)),
      companyLabel(new QLabel(QStringLiteral("Tavo Yazılım ve Bilişim Ltd. Şti."), this)),
      addressLabel(new QLabel(QStringLiteral("Lale Sokak No: 12, Kavaklıdere / Ankara"), this)),
      phoneLabel(new QLabel(QStringLiteral("Tel: 0 (312) 555 01 23  -  0 (532) 555 45 67"), this)),
      closeButton(new GradientButton(QStringLiteral("KAPAT"), this))
{
    setObjectName(QStringLiteral("hallimzda"));
    setWindowTitle(QStringLiteral("Tavo"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    logo->setObjectName(QStringLiteral("Image1"));
    closeButton->setObjectName(QStringLiteral("urunbulunamadikapat"));

    logo->setPixmap(Pictures::logo(110));
    logo->setAlignment(Qt::AlignCenter);
    logo->installEventFilter(this);
    QFont companyFont = font();
    companyFont.setPointSize(15);
    companyFont.setBold(true);
    companyLabel->setFont(companyFont);
    QFont detailFont = font();
    detailFont.setPointSize(12);
    for (QLabel *label : {companyLabel, addressLabel, phoneLabel}) {
        if (label != companyLabel)
            label->setFont(detailFont);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: black;"));
    }
    closeButton->setFontSize(16);
    closeButton->setMinimumSize(200, 56);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 110, 24, 18);
    layout->setSpacing(8);
    layout->addWidget(logo, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addSpacing(8);
    layout->addWidget(companyLabel);
    layout->addWidget(addressLabel);
    layout->addWidget(phoneLabel);
    layout->addSpacing(12);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint());
    centreOnScreen(*this);

    connect(closeButton, &GradientButton::clicked, this, &QWidget::close);
}

bool hallimzda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == logo && event->type() == QEvent::MouseButtonPress)
        onLogoTapped();
    return QWidget::eventFilter(watched, event);
}

// Later clicks return at once. The window size is fixed, so the pixmap made on the first click
// keeps fitting.
void hallimzda::onLogoTapped()
{
    if (m_logoEffectDrawn)
        return;
    // "Tavo Yazılım" 401 times in black, each one twip lower and further right, then once in
    // cyan on top: a raised, shadowed lettering from the top-left corner.
    m_lettering = QPixmap(size());
    // Transparent, so the window's white background shows around the letters.
    m_lettering.fill(Qt::transparent);
    QPainter painter(&m_lettering);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"), 40);
    font.setItalic(true);
    painter.setFont(font);
    const QString text = QStringLiteral("Tavo Yazılım");
    // A twip is 1/1440 inch: at 96 dpi one step is about 0.067 pixels, and the 400 steps move the
    // text about 26.7 pixels. drawText takes the baseline, so the font's ascent is added to make
    // the offset count from the top of the text.
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    painter.setPen(Qt::black);
    for (int n = 0; n <= 400; ++n)
        painter.drawText(QPointF(n * pixelsPerTwip, n * pixelsPerTwip + painter.fontMetrics().ascent()),
                         text);
    painter.setPen(QColor(0, 255, 255));
    painter.drawText(QPointF(401 * pixelsPerTwip, 401 * pixelsPerTwip + painter.fontMetrics().ascent()),
                     text);
    m_logoEffectDrawn = true;
    update();
}

void hallimzda::paintEvent(QPaintEvent *)
{
    // Null until the logo is first clicked.
    if (m_lettering.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_lettering);
}

// The button is connected to close(), so it too passes through here and the focus call follows.
void hallimzda::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusSalesBarcode();
}
