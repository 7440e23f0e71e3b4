/*
 * Shows the cost, the sale value and the expected gain of the stock, and the number of products,
 * in a window of fixed size. The constructor creates the boxes, lays them out from a small table
 * and ends with showFigures(), which reads the products through baglanti() and sums them in one
 * pass. Closing the window hands the focus on through focusAfterReport().
 */
#include "reports/stokraporu.h"

#include "common/numbertext.h"
#include "data/database.h"
#include "reports/unreadfigures.h"
#include "session/focushandover.h"
#include "session/windowplacement.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The box takes no focus, so neither the Tab key nor a tap moves the keyboard into a figure that
// cannot be edited.
QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(sizedFont(parent->font(), 18, true));
    box->setMinimumWidth(220);
    return box;
}

}  // namespace

// Members are initialised in the order of their declaration, so frame has to stay declared before
// the boxes and the button that take it as parent.
stokraporu::stokraporu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      frame(new TitledPanel(QStringLiteral("STOK RAPORU"), this)),
      stokgelis(figureBox(QStringLiteral("stokgelis"), frame)),
      stoksatis(figureBox(QStringLiteral("stoksatis"), frame)),
      stokkar(figureBox(QStringLiteral("stokkar"), frame)),
      urunsayisi(figureBox(QStringLiteral("urunsayisi"), frame)),
      closeButton(new GradientButton(QStringLiteral("KAPAT"), frame))
{
    setObjectName(QStringLiteral("stokraporu"));
    setWindowTitle(QStringLiteral(" "));
    frame->setObjectName(QStringLiteral("vkFrame1"));
    frame->setFont(sizedFont(frame->font(), 14));
    closeButton->setObjectName(QStringLiteral("vkCommand3"));
    closeButton->setFontSize(16);
    closeButton->setMinimumSize(220, 64);

    // The order here is the order on screen: each entry becomes one grid row of caption, box and
    // unit.
    const struct {
        const char16_t *label;
        QLineEdit *box;
        const char16_t *unit;
    } rows[] = {
        {u"STOKTAKİ ÜRÜNLERİN MALİYETİ", stokgelis, u"T.L."},
        {u"STOĞUNDAKİ ÜRÜNLERİN SATIŞ TUTARI", stoksatis, u"T.L."},
        {u"SATIŞLARDAN KAZANMAN GEREKEN TUTAR", stokkar, u"T.L."},
        {u"ÜRÜN ÇEŞİDİNİZ", urunsayisi, u"ADET"},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    int row = 0;
    for (const auto &figure : rows) {
        auto *label = new QLabel(QString::fromUtf16(figure.label), frame);
        auto *unit = new QLabel(QString::fromUtf16(figure.unit), frame);
        for (QLabel *text : {label, unit})
            text->setFont(sizedFont(frame->font(), 14, true));
        grid->addWidget(label, row, 0);
        grid->addWidget(figure.box, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }

    auto *panelLayout = new QVBoxLayout(frame);
    panelLayout->setSpacing(18);
    panelLayout->addLayout(grid);
    panelLayout->addWidget(closeButton, 0, Qt::AlignHCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The size hint is taken once the layout is complete, and centring needs the final size. The
    // figures come later and do not widen the window.
    setFixedSize(sizeHint());
    centreOnScreen(*this);

    connect(closeButton, &GradientButton::clicked, this, &QWidget::close);
    showFigures();
}

// Either all four boxes get a figure or all four are empty.
void stokraporu::showFigures()
{
    double cost = 0;
    double saleValue = 0;
    const DbResult<std::vector<StockFigures>> products = baglanti().stockFigures();
    if (!products.ok) {
        // A catalogue that cannot be read is no empty shop: no figure, and the reason.
        for (QLineEdit *box : {urunsayisi, stokgelis, stoksatis, stokkar})
            box->clear();
        sayFiguresUnread(baglanti());
        return;
    }
    // Each product read counts once, whatever its stock, so one with a stock of 0 is included.
    urunsayisi->setText(QString::number(products.value.size()));
    // Empty prices and stocks read as 0 and add nothing; negative stock lowers both sums.
    for (const StockFigures &product : products.value) {
        // Four pieces bought at 10 and sold at 15 give 40 and 60. A second product at 20 and 25
        // with a stock of -1 brings the sums to 20 and 35, a difference of 15.
        cost += product.alis * product.stok;
        saleValue += product.satis * product.stok;
    }
    stokgelis->setText(NumberText::ungroupedNoLeadingZero(cost));
    stoksatis->setText(NumberText::ungroupedNoLeadingZero(saleValue));
    // The difference is taken from the sums themselves, not from the two texts shown above it.
    stokkar->setText(NumberText::ungroupedNoLeadingZero(saleValue - cost));
}

void stokraporu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusAfterReport();
}
