/*
 * Builds the product list screen and runs the work started from its buttons. Adding, editing,
 * deleting, importing and the two bulk changes take one path: the action is recorded with
 * PasswordGate, passedToPrompt may hand over to the password prompt, and otherwise the work starts
 * at once. The AfterPassword methods start the same work without asking again and return whether
 * it went ahead. The touched product's number is kept in the hidden sutun2, filled by onRowTouched
 * and emptied after a deletion. Stored changes end in listeyiyenile, which reads the whole list
 * again.
 */
#include "products/urunler.h"

#include "common/numbertext.h"
#include "common/productgroup.h"
#include "data/programfolder.h"
#include "grids/datagrid.h"
#include "keyboards/filterkeyboard.h"
#include "platform/platform.h"
#include "products/groupbulkpanel.h"
#include "products/kdvbulkpanel.h"
#include "products/listbutton.h"
#include "products/producteditor.h"
#include "products/productexport.h"
#include "products/productgridvalues.h"
#include "products/urunaktar.h"
#include "session/focushandover.h"
#include "session/sessionmanager.h"
#include "session/sessionstate.h"
#include "session/unreadlist.h"
#include "session/windowregistry.h"
#include "users/sifresorur.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The target code of this list's filter row for the on-screen keyboards.
constexpr int filterKeyboardCode = 40;

// Positions in productColumns, used to read cells by column, so the two must be changed together.
// The hidden number column is position 0 and Grup is position 7.
enum Column { No, Barkod, Urun, Alis, Satis, Stok, Rate, Grup };

const QString title = QStringLiteral("ÜRÜN LİSTESİ");
const QString chooseProduct = QStringLiteral("Listeden bir ürün seçin");
const QString chooseProductToDelete = QStringLiteral("Silmek istediğiniz ürünü seçin");

// Used both to set up the grid and to prepare the values in listeyiyenile, so that the cells
// follow the same definitions as the columns. The number column is hidden but must stay:
// shownProducts and urunduzenle read the product's key from it.
std::vector<DataGridColumn> productColumns()
{
    using Form = DataGridColumn::NumberForm;
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 40).hiddenColumn(),
        DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 180),
        DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 300),
        DataGridColumn::number(QStringLiteral("ALIŞ FİYAT"), QStringLiteral("alis"), 140,
                               Form::Grouped),
        DataGridColumn::number(QStringLiteral("SATIŞ FİYATI"), QStringLiteral("satis"), 150,
                               Form::Grouped),
        DataGridColumn::number(QStringLiteral("STOK"), QStringLiteral("stok"), 110),
        DataGridColumn::number(QStringLiteral("KDV %"), QStringLiteral("kdv"), 90),
        DataGridColumn::text(QStringLiteral("REYON"), QStringLiteral("grup"), 170),
    };
}

void say(const QString &text, Platform::Icon icon = Platform::Icon::None)
{
    platform().information(text, Platform::defaultTitle(), icon);
}

}  // namespace

// m_frame is the parent of most widgets created after it, so it has to be initialised before them.
// The editor and the two bulk panels are its children too but are put in no layout; placeEditor
// and placeOverList set their geometry by hand.
urunler::urunler(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("urunler")),
      m_frame(new TitledPanel(title, this)),
      m_filterHint(new QLabel(QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"), m_frame)),
      m_productGrid(new DataGrid(m_frame)),
      sutun2(new QLineEdit(this)),
      kisiekleme2(listButton(QStringLiteral("kisiekleme2"), QStringLiteral("EKLE"),
                             QStringLiteral("Ürün ekler"), {16514043, 8454016, 14737632, 49152, 0},
                             m_frame)),
      duzenle2(listButton(QStringLiteral("duzenle2"), QStringLiteral("DÜZENLE"),
                          QStringLiteral("Seçili ürünü düzenle"),
                          {16514043, 16776960, 14737632, 12632064, 0}, m_frame)),
      kisisil2(listButton(QStringLiteral("kisisil2"), QStringLiteral("SİL"),
                          QStringLiteral("Seçili ürünü sil"), {16514043, 8421631, 14737632, 255, 0},
                          m_frame)),
      aktar2(listButton(QStringLiteral("aktar2"), QStringLiteral("AKTAR"),
                        QStringLiteral("Ürünleri bir CSV ya da Excel dosyasından ekler"),
                        {16514043, 8454016, 14737632, 49152, 0}, m_frame)),
      excelekaydet(listButton(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"),
                              QStringLiteral("Excel e kaydeder"),
                              {16514043, 8454143, 14737632, 32896, 0}, m_frame)),
      m_kdvButton(listButton(QStringLiteral("kdvtoplu"), QStringLiteral("KDV"),
                             QStringLiteral("Listede görünen ürünlerin KDV oranını değiştirir"),
                             {16514043, 16744576, 14737632, 8404992, 0}, m_frame)),
      m_groupButton(listButton(QStringLiteral("reyontoplu"), QStringLiteral("REYON"),
                               QStringLiteral("Listede görünen ürünlerin reyonunu değiştirir"),
                               {16514043, 16744576, 14737632, 8404992, 0}, m_frame)),
      m_closeButton(listButton(QStringLiteral("vkCommand4"), QStringLiteral("KAPAT"), QString(),
                               {16514043, 8421631, 14737632, 255, 0}, m_frame)),
      kisiekle2(new ProductEditor(m_frame)),
      m_kdvPanel(new KdvBulkPanel(m_frame)),
      m_groupPanel(new GroupBulkPanel(m_frame))
{
    setObjectName(QStringLiteral("urunler"));
    setWindowTitle(title);
    m_frame->setObjectName(QStringLiteral("vkFrame1"));
    QFont frameFont = m_frame->font();
    frameFont.setPointSize(14);
    m_frame->setFont(frameFont);

    m_filterHint->setObjectName(QStringLiteral("Label1"));
    m_filterHint->setAlignment(Qt::AlignCenter);
    QFont labelFont = m_filterHint->font();
    labelFont.setPointSize(14);
    labelFont.setBold(true);
    m_filterHint->setFont(labelFont);
    QPalette red = m_filterHint->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_filterHint->setPalette(red);

    m_productGrid->setObjectName(QStringLiteral("TDBGrid1"));
    QFont gridFont = m_productGrid->font();
    gridFont.setPointSize(13);
    m_productGrid->setFont(gridFont);
    m_productGrid->setColumns(productColumns());
    m_productGrid->setFilterRowShown(true);
    // DÜZENLE and SİL act on the product the manager sees highlighted: a row hidden by a filter
    // is never changed or deleted behind the list.
    m_productGrid->setHighlightIsTheTouchedRow(true);
    // Never shown: it holds the number of the product touched last as text, and empty text means
    // that none is chosen.
    sutun2->setObjectName(QStringLiteral("sutun2"));
    sutun2->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (GradientButton *button : {kisiekleme2, duzenle2, kisisil2, aktar2, m_kdvButton,
                                   m_groupButton, excelekaydet, m_closeButton})
        buttons->addWidget(button);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addLayout(besideFilterLabel(
        m_filterHint, filterKeyboardPicture(*m_productGrid, filterKeyboardCode, m_frame)));
    frameLayout->addWidget(m_productGrid, 1);
    frameLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(m_productGrid, &DataGrid::rowTouched, this, &urunler::onRowTouched);
    connect(kisiekleme2, &GradientButton::clicked, this, &urunler::onAdd);
    connect(duzenle2, &GradientButton::clicked, this, &urunler::onEdit);
    connect(kisisil2, &GradientButton::clicked, this, &urunler::onDelete);
    connect(aktar2, &GradientButton::clicked, this, &urunler::onImport);
    connect(m_kdvButton, &GradientButton::clicked, this, &urunler::onKdv);
    connect(m_kdvPanel, &KdvBulkPanel::applyChosen, this, &urunler::onKdvChosen);
    connect(m_groupButton, &GradientButton::clicked, this, &urunler::onGroup);
    connect(m_groupPanel, &GroupBulkPanel::applyChosen, this, &urunler::onGroupChosen);
    connect(excelekaydet, &GradientButton::clicked, this,
            [this] { exportProductList(*m_productGrid); });
    connect(m_closeButton, &GradientButton::clicked, this, &QWidget::close);
    connect(kisiekle2, &ProductEditor::saved, this, &urunler::listeyiyenile);

    kisiekle2->loadPasswordChoice();
    listeyiyenile();
    // The size the window takes when it is no longer maximised.
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
}

// Reads all products and replaces the grid's values. The number in sutun2 is left alone, so a
// touched product stays chosen across a refresh; urunusil empties it itself.
void urunler::listeyiyenile()
{
    DbResult<std::vector<Product>> products = m_connection.productList();
    // A failed read leaves the list as it was (empty at the opening).
    if (!products.ok) {
        sayListUnread(*this, m_connection, QStringLiteral("Ürün listesi"));
        return;
    }
    m_productGrid->setColumnValues(productGridValues(products.value, productColumns()));
}

// True means that the prompt has taken over and the caller must stop; the work then starts from
// the matching AfterPassword method. Callers record their action before this call, so that the
// pending one is known by the time the prompt opens.
bool urunler::passedToPrompt()
{
    if (!PasswordGate::appliesToProducts())
        return false;
    windows().get<sifresorur>().openForProducts(*this, *this);
    return true;
}

void urunler::onAdd()
{
    PasswordGate::recordProductAction(PendingAction::Add);
    if (passedToPrompt())
        return;
    urunekle();
}

void urunler::onEdit()
{
    PasswordGate::recordProductAction(PendingAction::Edit);
    // Checked before the prompt, so that no password is asked for when nothing is chosen.
    // urunduzenle checks again because editAfterPassword reaches it without passing here.
    if (sutun2->text().isEmpty()) {
        say(chooseProduct);
        return;
    }
    if (passedToPrompt())
        return;
    urunduzenle();
}

void urunler::onDelete()
{
    PasswordGate::recordProductAction(PendingAction::Delete);
    // The number is taken once and handed to urunusil; after a prompt, deleteAfterPassword reads
    // it anew instead.
    const std::optional<qint64> chosen = recordedProduct();
    if (!chosen) {
        say(chooseProductToDelete);
        return;
    }
    if (passedToPrompt())
        return;
    urunusil(*chosen);
}

void urunler::onImport()
{
    PasswordGate::recordProductAction(PendingAction::Import);
    if (passedToPrompt())
        return;
    openImport();
}

void urunler::openImport()
{
    auto &window = windows().get<urunaktar>();
    // This line runs at every opening. Without the unique connection, a window opened twice would
    // refresh the list twice for one import. Qt can recognise the duplicate only because the
    // receiver is a member function, so a lambda would not do here.
    connect(&window, &urunaktar::imported, this, &urunler::listeyiyenile, Qt::UniqueConnection);
    showInFront(window);
}

bool urunler::importAfterPassword()
{
    openImport();
    return true;
}

void urunler::onKdv()
{
    PasswordGate::recordProductAction(PendingAction::Kdv);
    // The order matters: an empty list is refused first, and the prompt opens only when there are
    // rows to change.
    if (refuseEmptyList() || passedToPrompt())
        return;
    openKdvPanel();
}

// The list is checked again, as its rows may have changed while the prompt was open. False means
// that the panel was not opened.
bool urunler::kdvAfterPassword()
{
    if (refuseEmptyList())
        return false;
    openKdvPanel();
    return true;
}

void urunler::openKdvPanel()
{
    // The row count is the one at the opening. The products themselves are gathered only in
    // onKdvChosen, so the number changed can differ from this one if the filter moves meanwhile.
    m_kdvPanel->openFor(m_productGrid->shownRowCount());
    placeKdvPanel();
}

// Gathers the shown products once and uses that one list for the question, the update and the
// final message, so the number the manager confirms is the number sent to the database.
void urunler::onKdvChosen(int rate)
{
    const std::vector<qint64> shown = shownProducts();
    if (shown.empty()) {
        refuseEmptyList();
        return;
    }
    const QString count = NumberText::count(qint64(shown.size()));
    // The first percent sign of "%%2" stays as text and "%2" is replaced: with a rate of 20 the
    // question reads "%20", the Turkish way of writing a percentage.
    const QString question =
        QStringLiteral("Listede görünen %1 ürünün KDV oranı %%2 olacak. Devam edilsin mi?")
            .arg(count)
            .arg(rate);
    if (!platform().askYesNo(question, Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::No))
        return;
    // The update runs with the acting manager that asSessionManager supplies. On false the panel
    // stays open, so the rate can be applied again without choosing it anew.
    if (!asSessionManager([&](const ActingManager &by) {
            return m_connection.setKdvOfProducts(shown, rate, by);
        })) {
        say(QStringLiteral("KDV oranları kaydedilemedi; hiçbir ürün değişmedi."),
            Platform::Icon::Warning);
        return;
    }
    m_kdvPanel->hide();
    // count was made before this refresh and is not taken from the grid again: with the new rates
    // read, a filter may show a different number of rows than were changed.
    listeyiyenile();
    say(QStringLiteral("%1 ürünün KDV oranı %%2 yapıldı.").arg(count).arg(rate));
}

std::vector<qint64> urunler::shownProducts() const
{
    // The products are the ones shown when UYGULA is tapped: a filter changed behind a panel
    // counts as the manager sees it.
    std::vector<qint64> shown;
    shown.reserve(size_t(m_productGrid->shownRowCount()));
    // Rows are counted as shown, so products hidden by a filter are left out; the key comes from
    // the hidden number column.
    for (int row = 0; row < m_productGrid->shownRowCount(); ++row)
        shown.push_back(m_productGrid->shownValue(row, No).toLongLong());
    return shown;
}

void urunler::onGroup()
{
    PasswordGate::recordProductAction(PendingAction::Grup);
    if (refuseEmptyList() || passedToPrompt())
        return;
    openGroupPanel();
}

// Works as kdvAfterPassword does: the list is checked once more, and false means that no panel was
// opened.
bool urunler::groupAfterPassword()
{
    if (refuseEmptyList())
        return false;
    openGroupPanel();
    return true;
}

void urunler::openGroupPanel()
{
    const DbResult<std::vector<QString>> groups = m_connection.productGroups();
    // If the groups cannot be read, the panel still opens, with nothing to offer.
    m_groupPanel->openFor(m_productGrid->shownRowCount(),
                          groups.ok ? ProductGroup::toOffer(groups.value) : QStringList());
    placeOverList(m_groupPanel, 540);
}

// Follows the steps of onKdvChosen for the group. An empty group is a valid choice and takes the
// products out of their group, which is why the question and the final message each have two
// wordings.
void urunler::onGroupChosen(const QString &group)
{
    const std::vector<qint64> shown = shownProducts();
    if (shown.empty()) {
        refuseEmptyList();
        return;
    }
    const QString count = NumberText::count(qint64(shown.size()));
    const QString question =
        group.isEmpty()
            ? QStringLiteral("Listede görünen %1 ürün reyonundan çıkarılacak. Devam edilsin mi?")
                  .arg(count)
            : QStringLiteral("Listede görünen %1 ürünün reyonu %2 olacak. Devam edilsin mi?")
                  .arg(count, group);
    if (!platform().askYesNo(question, Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::No))
        return;
    // On failure the panel stays open and the list is not read again.
    if (!m_connection.setGroupOfProducts(shown, group)) {
        say(QStringLiteral("Reyonlar kaydedilemedi; hiçbir ürün değişmedi."),
            Platform::Icon::Warning);
        return;
    }
    m_groupPanel->hide();
    listeyiyenile();
    say(group.isEmpty() ? QStringLiteral("%1 ürün reyonundan çıkarıldı.").arg(count)
                        : QStringLiteral("%1 ürünün reyonu %2 yapıldı.").arg(count, group));
}

bool urunler::addAfterPassword()
{
    urunekle();
    return true;
}

bool urunler::editAfterPassword()
{
    // The result is passed on, since the edit can still be refused when the touched product is
    // missing or hidden by a filter.
    return urunduzenle();
}

bool urunler::deleteAfterPassword()
{
    // The product the question is about is the one the user touched, wherever the list's
    // current row has moved since.
    const std::optional<qint64> recorded = recordedProduct();
    if (!recorded) {
        say(chooseProductToDelete);
        return false;
    }
    return urunusil(*recorded);
}

void urunler::urunekle()
{
    kisiekle2->openForAdd();
    placeEditor();
}

// True means refused, with the message already given, so callers stop on true. Only shown rows
// count: a filter that matches nothing makes the list empty here even when the table has products.
bool urunler::refuseEmptyList()
{
    if (m_productGrid->shownRowCount() > 0)
        return false;
    say(QStringLiteral("Listede ürün  bulunmamaktadır"));
    return true;
}

// Refuses when the touched row is not among the shown ones, for example after a filter was typed.
// The caller gives the message, so that editing and deleting each ask in their own words. True
// again means stop.
bool urunler::refuseHiddenChoice(const QString &message)
{
    if (m_productGrid->recordedRowShown())
        return false;
    say(message);
    return true;
}

// Opens the editor with the chosen product and returns true, or says why not and returns false.
// The product is filled from the grid's cells, not read from the database, so the editor starts
// with the values of the last list read.
bool urunler::urunduzenle()
{
    if (sutun2->text().isEmpty()) {
        say(chooseProduct);
        return false;
    }
    if (refuseEmptyList() || refuseHiddenChoice(chooseProduct))
        return false;
    Product product;
    // currentValue reads the grid's current row, so the check for a hidden choice has to come
    // first; it keeps the editor from opening while the touched row is out of sight.
    product.no = m_productGrid->currentValue(No).toLongLong();
    product.barkod = m_productGrid->currentValue(Barkod).toString();
    product.urun = m_productGrid->currentValue(Urun).toString();
    product.alis = m_productGrid->currentValue(Alis).toDouble();
    product.satis = m_productGrid->currentValue(Satis).toDouble();
    product.stok = m_productGrid->currentValue(Stok).toDouble();
    product.kdv = m_productGrid->currentValue(Rate).toInt();
    product.grup = m_productGrid->currentValue(Grup).toString();
    kisiekle2->openForEdit(product);
    placeEditor();
    return true;
}

// Turns the text in sutun2 back into a number. None is returned for empty text, so that it is not
// mistaken for product 0, which toLongLong would give.
std::optional<qint64> urunler::recordedProduct() const
{
    if (sutun2->text().isEmpty())
        return std::nullopt;
    return sutun2->text().toLongLong();
}

// False is returned only when the deletion is refused before the question. Answering No, a
// database failure and a completed deletion all return true, so true means that the request was
// dealt with, not that the product is gone.
bool urunler::urunusil(qint64 no)
{
    if (refuseEmptyList() || refuseHiddenChoice(chooseProductToDelete))
        return false;
    // The second line names what goes. No is the default answer: a scanner's Enter must not
    // delete.
    const QString question = QStringLiteral("Ürün silinsinmi  ?  \n%1 (%2)")
                                 .arg(m_productGrid->currentValue(Urun).toString(),
                                      m_productGrid->currentValue(Barkod).toString());
    if (!platform().askYesNo(question, QStringLiteral("Silme onayı"), Platform::Icon::Warning,
                             Platform::Button::No))
        return true;
    const DbResult<bool> deleted = baglanti().deleteProduct(no);
    if (!deleted.ok) {
        say(QStringLiteral("Ürün silinemedi: veritabanına ulaşılamadı."), Platform::Icon::Warning);
        return true;
    }
    // A call that succeeded with a false value shows no message, yet the choice is still dropped
    // and the list read again below.
    if (deleted.value)
        say(QStringLiteral("Ürün silindi"));
    // sutun2 and the grid's recorded key name the same product and must be emptied together. If
    // sutun2 kept the number, DÜZENLE and SİL would still take a product as chosen after it was
    // deleted.
    sutun2->clear();
    m_productGrid->clearRecordedKey();
    listeyiyenile();
    m_productGrid->setFocus(Qt::OtherFocusReason);
    return true;
}

void urunler::onRowTouched()
{
    // The key is kept as plain digits: touching product 57 stores "57", which recordedProduct
    // turns back into 57.
    sutun2->setText(QString::number(m_productGrid->recordedKey().toLongLong()));
}

void urunler::setTypedFilter(const QString &text)
{
    m_productGrid->typeIntoFilter(m_productGrid->keyboardFilterColumn(), text);
}

void urunler::setTypedBarcode(const QString &text)
{
    // This setter and the ones for name, prices, stock and group only pass the text on to the
    // editor; nothing is stored on this screen.
    kisiekle2->setTypedBarcode(text);
}

void urunler::setTypedName(const QString &text)
{
    kisiekle2->setTypedName(text);
}

void urunler::setTypedPurchasePrice(const QString &text)
{
    kisiekle2->setTypedPurchasePrice(text);
}

void urunler::setTypedSalePrice(const QString &text)
{
    kisiekle2->setTypedSalePrice(text);
}

void urunler::setTypedStock(const QString &text)
{
    kisiekle2->setTypedStock(text);
}

void urunler::setTypedGroup(const QString &text)
{
    kisiekle2->setTypedGroup(text);
}

void urunler::setTypedGroupOfShown(const QString &text)
{
    // Goes to the bulk panel, whose group is meant for all shown products, while setTypedGroup
    // fills the group of the one product in the editor.
    m_groupPanel->setTypedGroup(text);
}

void urunler::placeEditor()
{
    // Over the right part of the list, under the headers: the barcode and name columns stay in
    // sight and can be touched to choose the next product.
    const QRect grid = m_productGrid->geometry();
    const int top = m_productGrid->horizontalHeader()->height();
    const QSize wanted = kisiekle2->sizeHint();
    // At least 540 wide, but never over three fifths of the grid, and the second limit wins. With
    // a hint of 480, a grid 1000 wide gives 540, while a grid 800 wide gives 480.
    const int width = qMin(qMax(wanted.width(), 540), grid.width() * 3 / 5);
    const int height = qMin(wanted.height(), grid.height() - top);
    // QRect::right() is the last column inside the rectangle, hence the added 1. For a grid at x 0
    // and 1000 wide, right() is 999 and a width of 540 starts at 460, ending flush with the grid.
    kisiekle2->setGeometry(grid.right() + 1 - width, grid.y() + top, width, height);
}

void urunler::placeKdvPanel()
{
    placeOverList(m_kdvPanel, 540);
}

// Uses the same limits as placeEditor, with the smallest width given by the caller. The height is
// cut to the room under the headers, so a tall panel does not reach below the grid.
void urunler::placeOverList(QWidget *panel, int minimumWidth)
{
    // Over the right part of the list, as the editor: the filter cells stay in sight.
    const QRect grid = m_productGrid->geometry();
    const int top = m_productGrid->horizontalHeader()->height();
    const QSize wanted = panel->sizeHint();
    const int width = qMin(qMax(wanted.width(), minimumWidth), grid.width() * 3 / 5);
    panel->setGeometry(grid.right() + 1 - width, grid.y() + top, width,
                       qMin(wanted.height(), grid.height() - top));
}

void urunler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout moves the editor and the panels, so all three are placed again at every resize,
    // whether open or not; otherwise they would keep the geometry of the old grid size.
    placeEditor();
    placeKdvPanel();
    placeOverList(m_groupPanel, 540);
}

void urunler::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing hands the focus back to the sales barcode, after the base class has handled the
    // event.
    focusSalesBarcode();
}
