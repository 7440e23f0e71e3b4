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

enum Column { No, Barkod, Urun, Satis };

constexpr ButtonColours closeColours{12640511, 255, 12640511, 255, 0};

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

} // namespace

urunbul::urunbul(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_connection(QStringLiteral("urunbul")),
      vkFrame1(new TitledPanel(QStringLiteral("ÜRÜN ARA"), this)),
      Label1(new QLabel(QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"), vkFrame1)),
      TDBGrid1(new DataGrid(vkFrame1)),
      nereye(new QLineEdit(sellsOnSalesScreen, this)),
      vkCommand4(new GradientButton(QStringLiteral("KAPAT"), vkFrame1))
{
    setObjectName(QStringLiteral("urunbul"));
    setWindowTitle(QStringLiteral("Ürün bul"));
    setWindowState(Qt::WindowMaximized);
    vkFrame1->setObjectName(QStringLiteral("vkFrame1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    nereye->setObjectName(QStringLiteral("nereye"));
    vkCommand4->setObjectName(QStringLiteral("vkCommand4"));
    nereye->hide();

    for (QWidget *bold : {static_cast<QWidget *>(vkFrame1), static_cast<QWidget *>(Label1)}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    m_fonts.add(vkFrame1, 14);
    m_fonts.add(Label1, 13);
    m_fonts.add(TDBGrid1, 13);
    m_fonts.add(vkCommand4, 14);
    TDBGrid1->setToolTip(QStringLiteral("Ürün seçmek için çift tıklayınız"));
    TDBGrid1->setColumns(finderColumns());
    TDBGrid1->setFilterRowShown(true);

    vkCommand4->setColours(closeColours);
    vkCommand4->setMinimumSize(180, 56);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(vkCommand4);
    auto *panelLayout = new QVBoxLayout(vkFrame1);
    panelLayout->addLayout(besideFilterLabel(
        Label1, filterKeyboardPicture(*TDBGrid1, filterKeyboardCode, vkFrame1)));
    panelLayout->addWidget(TDBGrid1, 1);
    panelLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vkFrame1);

    connect(TDBGrid1, &DataGrid::rowDoubleTapped, this, &urunbul::TDBGrid1_DblClick);
    connect(vkCommand4, &GradientButton::clicked, this, &QWidget::close);

    readRows();
    TDBGrid1->setFocus(Qt::OtherFocusReason);
}

void urunbul::setTypedFilter(const QString &text)
{
    TDBGrid1->typeIntoFilter(TDBGrid1->keyboardFilterColumn(), text);
}

void urunbul::openFor(const QString &callerCode)
{
    showInFront(*this);
    nereye->setText(callerCode);
}

void urunbul::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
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
    if (version.ok && m_readVersion == version.value) {
        TDBGrid1->showGivenOrder();
        return;
    }
    DbResult<std::vector<Product>> products = m_connection.productList();
    if (!products.ok)
        return;
    TDBGrid1->setColumnValues(productGridValues(products.value, finderColumns()));
    m_readVersion = version.ok ? std::optional(version.value) : std::nullopt;
}

void urunbul::TDBGrid1_DblClick()
{
    const QString barcode = TDBGrid1->currentValue(Barkod).toString();
    satisekrani *sales = windows().existing<satisekrani>();
    if (sales && nereye->text() == sellsOnSalesScreen)
        sales->sellPickedBarcode(barcode);
    else if (sales && nereye->text() == fillsQuickButton)
        sales->fillQuickButtonPanel(barcode, TDBGrid1->currentValue(Urun).toString());
    close();
}
