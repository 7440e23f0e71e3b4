/*
 * Builds the finder's window, fills its grid and passes the picked row to the sales screen. The
 * constructor reads the rows once, and changeEvent calls readRows again on activation;
 * m_readVersion, kept between those calls, decides whether the table is read or only the stored
 * order restored. openFor sets m_pick, which onProductPicked later uses to choose the receiver.
 * Closing, by a pick or by KAPAT, gives the focus back to the sales barcode.
 */
#include "products/urunbul.h"

#include "data/programfolder.h"
#include "grids/datagrid.h"
#include "keyboards/filterkeyboard.h"
#include "products/productgridvalues.h"
#include "sales/satisekrani.h"
#include "session/focushandover.h"
#include "session/windowregistry.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The target code of this list's filter row for the on-screen keyboards.
constexpr int filterKeyboardCode = 41;

// The values are positions in finderColumns, so both must keep the same order; the hidden number
// column counts too, which makes Barkod 1 and Urun 2.
enum Column { No, Barkod, Urun, Satis };

constexpr ButtonColours closeColours{12640511, 255, 12640511, 255, 0};

QString pickCode(urunbul::Pick pick)
{
    return QString::number(static_cast<int>(pick));
}

std::vector<DataGridColumn> finderColumns()
{
    // Prices carry one trailing blank, so that they do not touch the grid line.
    return {
        DataGridColumn::number(QStringLiteral("no"), QStringLiteral("no"), 40).hiddenColumn(),
        DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 220),
        DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 480),
        DataGridColumn::number(QStringLiteral("FİYAT"), QStringLiteral("satis"), 160,
                               DataGridColumn::NumberForm::Grouped, QStringLiteral(" ")),
    };
}

}  // namespace

// m_pick is declared before nereye in the class and so already has its value here: nereye starts
// as "1", the code of SellOnSalesScreen.
urunbul::urunbul(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_connection(QStringLiteral("urunbul")),
      frame(new TitledPanel(QStringLiteral("ÜRÜN ARA"), this)),
      filterHint(new QLabel(QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"), frame)),
      productGrid(new DataGrid(frame)),
      nereye(new QLineEdit(pickCode(m_pick), this)),
      closeButton(new GradientButton(QStringLiteral("KAPAT"), frame))
{
    setObjectName(QStringLiteral("urunbul"));
    setWindowTitle(QStringLiteral("Ürün bul"));
    setWindowState(Qt::WindowMaximized);
    frame->setObjectName(QStringLiteral("vkFrame1"));
    filterHint->setObjectName(QStringLiteral("Label1"));
    productGrid->setObjectName(QStringLiteral("TDBGrid1"));
    nereye->setObjectName(QStringLiteral("nereye"));
    closeButton->setObjectName(QStringLiteral("vkCommand4"));
    nereye->hide();

    for (QWidget *bold : {static_cast<QWidget *>(frame), static_cast<QWidget *>(filterHint)}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    filterHint->setAlignment(Qt::AlignCenter);
    filterHint->setStyleSheet(QStringLiteral("color: red;"));
    m_fonts.add(frame, 14);
    m_fonts.add(filterHint, 13);
    m_fonts.add(productGrid, 13);
    m_fonts.add(closeButton, 14);
    productGrid->setToolTip(QStringLiteral("Ürün seçmek için çift tıklayınız"));
    productGrid->setColumns(finderColumns());
    productGrid->setFilterRowShown(true);

    closeButton->setColours(closeColours);
    closeButton->setMinimumSize(180, 56);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *panelLayout = new QVBoxLayout(frame);
    panelLayout->addLayout(besideFilterLabel(
        filterHint, filterKeyboardPicture(*productGrid, filterKeyboardCode, frame)));
    panelLayout->addWidget(productGrid, 1);
    panelLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(productGrid, &DataGrid::rowDoubleTapped, this, &urunbul::onProductPicked);
    connect(closeButton, &GradientButton::clicked, this, &QWidget::close);

    // Read before the window is first shown, which also records the version, so the first
    // activation need not read an unchanged table again.
    readRows();
    productGrid->setFocus(Qt::OtherFocusReason);
}

void urunbul::setTypedFilter(const QString &text)
{
    productGrid->typeIntoFilter(productGrid->keyboardFilterColumn(), text);
}

void urunbul::openFor(Pick pick)
{
    showInFront(*this);
    m_pick = pick;
    nereye->setText(pickCode(pick));
}

void urunbul::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives both when the window gains and when it loses activation; only the
    // gain reads.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        readRows();
}

void urunbul::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusSalesBarcode();
}

void urunbul::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_fonts.apply(size());
}

void urunbul::readRows()
{
    // The version is taken before the rows, so that a change while they are read shows next time.
    const DbResult<ProductsVersion> version = m_connection.productsVersion();
    // m_readVersion is empty until a read with a known version succeeds, and an empty optional
    // equals no version, so the first call goes on to the rows.
    if (version.ok && m_readVersion == version.value) {
        productGrid->showGivenOrder();
        return;
    }
    DbResult<std::vector<Product>> products = m_connection.productList();
    // The old rows and the old version both stay, so the next activation tries again.
    if (!products.ok)
        return;
    productGrid->setColumnValues(productGridValues(products.value, finderColumns()));
    // An unknown version is stored as none, which makes the next call read the rows even if
    // nothing changed.
    m_readVersion = version.ok ? std::optional(version.value) : std::nullopt;
}

void urunbul::onProductPicked()
{
    const QString barcode = productGrid->currentValue(Barkod).toString();
    // Without a sales screen the pick goes nowhere and the finder only closes.
    satisekrani *sales = windows().existing<satisekrani>();
    if (sales && m_pick == Pick::SellOnSalesScreen)
        sales->sellPickedBarcode(barcode);
    else if (sales && m_pick == Pick::FillQuickButton)
        sales->fillQuickButtonPanel(barcode, productGrid->currentValue(Urun).toString());
    close();
}
