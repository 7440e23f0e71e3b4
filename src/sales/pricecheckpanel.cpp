/*
 * Looks up a scanned barcode and shows the product's barcode, name and price in boxes that cannot
 * be edited. Enter in the barcode box is caught by eventFilter(), which runs onEnter(); that asks
 * the look-up function given to the constructor. The database connection serves only to word a
 * failed read. After each answer the focus returns to the barcode box, so products can be scanned
 * one after another without touching the screen.
 */
#include "sales/pricecheckpanel.h"

#include "common/numbertext.h"
#include "data/database.h"
#include "platform/platform.h"
#include "sales/keyfilters.h"
#include "sales/panelparts.h"
#include "widgets/gradientbutton.h"

#include <QGridLayout>
#include <QKeyEvent>

using namespace PanelParts;

namespace {

// Accepts both the main Enter key and the one on the number pad. The type is tested first, because
// the cast is valid only for key events.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

PriceCheckPanel::PriceCheckPanel(Database &sales, ProductLookUp lookUp, QWidget *parent)
    : TitledPanel(QStringLiteral("FİYAT GÖR"), parent), m_sales(sales), m_lookUp(std::move(lookUp))
{
    setObjectName(QStringLiteral("fiyatgorframe"));
    hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(label(QStringLiteral("Label1_1"), QStringLiteral("BARKOD OKUTUN"), this), 0,
                      0);
    fiyargorbarkodu = edit(QStringLiteral("fiyargorbarkodu"), this, 20, Qt::AlignLeft);
    fiyargorbarkodu->setStyleSheet(QStringLiteral("QLineEdit { background: #FF0000; }"));
    new AllowedCharactersFilter(digitCharacters, fiyargorbarkodu);
    // Lets the panel take Enter before the box handles it.
    fiyargorbarkodu->installEventFilter(this);
    layout->addWidget(fiyargorbarkodu, 0, 1, 1, 2);

    fiyargorbarkodu2 = edit(QStringLiteral("fiyargorbarkodu2"), this, 20.25, Qt::AlignHCenter);
    fiyargoradi = edit(QStringLiteral("fiyargoradi"), this, 20.25, Qt::AlignHCenter);
    fiyargorfiyati = edit(QStringLiteral("fiyargorfiyati"), this, 72, Qt::AlignHCenter);
    // The result boxes refuse the focus, so a tap on one of them leaves it in the barcode box for
    // the next scan. Their own size wishes are ignored, as the 72 point price would otherwise
    // dictate the size of the panel.
    for (QLineEdit *box : {fiyargorbarkodu2, fiyargoradi, fiyargorfiyati}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    layout->addWidget(label(QStringLiteral("Label4_2"), QStringLiteral("BARKOD"), this), 1, 0);
    layout->addWidget(fiyargorbarkodu2, 1, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label3"), QStringLiteral("ÜRÜN ADI"), this), 2, 0);
    layout->addWidget(fiyargoradi, 2, 1, 1, 2);
    layout->addWidget(fiyargorfiyati, 3, 0, 1, 3);
    fiyargorkapat = panelButton(QStringLiteral("fiyargorkapat"), QStringLiteral("KAPAT"), this);
    connect(fiyargorkapat, &GradientButton::clicked, this, &PriceCheckPanel::onClose);
    layout->addWidget(fiyargorkapat, 4, 2);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(2, 2);
    // Of the 13 parts the rows share, the price gets 5 and each other row 2.
    layout->setRowStretch(3, 5);
    layout->setRowStretch(4, 2);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
}

void PriceCheckPanel::open()
{
    show();
    raise();
    fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
}

bool PriceCheckPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fiyargorbarkodu && isEnter(event)) {
        onEnter();
        // Enter ends here and is not passed on to the box or to the widgets above it.
        return true;
    }
    return TitledPanel::eventFilter(watched, event);
}

void PriceCheckPanel::onEnter()
{
    if (fiyargorbarkodu->text().isEmpty()) {
        platform().information(QStringLiteral("Önce ürün barkod okutun "));
        return;
    }
    // The old result goes before the look-up, so a failed read or an unknown barcode does not
    // leave the previous product's price on the screen.
    fiyargorbarkodu2->clear();
    fiyargoradi->clear();
    fiyargorfiyati->clear();
    // There are three outcomes: the read failed (ok is false), it worked but found no product
    // (value is empty), or it found one.
    const auto found = m_lookUp(fiyargorbarkodu->text().trimmed());
    if (!found.ok) {
        // The product may well exist: the barcode stays for another try.
        platform().information(m_sales.readFailure()
                                   + QStringLiteral("\n\nFiyat okunamadı: bağlantı düzelince "
                                                    "barkodu yeniden okutun."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
        // The kept barcode is selected, so Enter tries it again while a new scan overwrites it and
        // is not added to its end.
        fiyargorbarkodu->selectAll();
        return;
    }
    if (found.value) {
        // The barcode shown is the one stored with the product, not a repeat of what was scanned.
        fiyargorbarkodu2->setText(found.value->barkod);
        fiyargoradi->setText(found.value->urun);
        fiyargorfiyati->setText(NumberText::grouped(found.value->satis));
    } else {
        platform().information(QStringLiteral("ÜRÜN BULUNAMADI"));
    }
    // Emptied whether or not a product was found, since the read itself worked; otherwise the next
    // scan would be added to this barcode.
    fiyargorbarkodu->clear();
    fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
}

void PriceCheckPanel::onClose()
{
    // Clears the results as well as the input, because open() empties nothing and would show the
    // last product again.
    for (QLineEdit *box : {fiyargorbarkodu, fiyargorbarkodu2, fiyargoradi, fiyargorfiyati})
        box->clear();
    hide();
    Q_EMIT closed();
}
