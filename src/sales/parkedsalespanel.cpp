/*
 * Keeps four pages in a stacked layout and turns taps on them into signals, without reading or
 * changing any stored sale itself. Each opener fills its page and then calls show(), which sets
 * the caption, the current page and the focus. The clearing page is reached only from the list,
 * because it works on m_old, which openList() collects. Text from the on-screen keyboards comes
 * back through setTypedText() and setTypedPassword(), which pick the box by the page that is
 * current.
 */
#include "sales/parkedsalespanel.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "data/passwords.h"
#include "keyboards/openkeyboard.h"
#include "sales/panelparts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace PanelParts;

namespace {

// The keyboard picture beside a box that takes text by touch.
QLabel *keyboardPicture(const QString &name, int code, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(Pictures::smallKeyboard(66, 40));
    picture->setAlignment(Qt::AlignCenter);
    picture->setCursor(Qt::PointingHandCursor);
    // The code is all that tells the keyboards apart here: one for a note or a reason, another for
    // a password.
    whenTapped(picture, [code] { openKeyboard(KeyboardKind::Alphanumeric, code); });
    return picture;
}

// A panel button a finger finds at arm's length, whatever room the cart leaves the panel.
GradientButton *actionButton(const QString &name, const QString &caption, QWidget *parent)
{
    GradientButton *button = PanelParts::panelButton(name, caption, parent);
    button->setMinimumHeight(64);
    return button;
}

// A masked box for a manager's password, used on the prices page and the clearing page. Both read
// it through typedPassword(), which empties it.
QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = edit(name, parent, 18, Qt::AlignLeft);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(Passwords::typedLength);
    box->setPlaceholderText(QStringLiteral("Yönetici şifresi"));
    return box;
}

// "14:05  16,00 TL  AYŞE  (kasa1)" over the note: what the cashier looks for at arm's length.
QString rowCaption(const ParkedSale &sale, const QDate &today)
{
    // A sale parked today shows its time, cut to five characters such as "14:05". One from another
    // day shows its date instead, as a time alone would not tell which day it was.
    const QString when = sale.parkedAt.date() == today
                             ? DateTimes::longTime(sale.parkedAt.time()).left(5)
                             : DateTimes::shortDate(sale.parkedAt.date());
    QString caption = when + QStringLiteral("   ") + NumberText::grouped(sale.total)
                      + QStringLiteral(" TL   ") + sale.cashier + QStringLiteral("   (")
                      + sale.till + u')';
    // The note takes a second line; without one the caption stays on a single line, with no empty
    // line under it.
    if (!sale.note.isEmpty())
        caption += u'\n' + sale.note;
    return caption;
}

}  // namespace

// The title starts empty because show() sets it anew for each page.
ParkedSalesPanel::ParkedSalesPanel(QWidget *parent) : TitledPanel(QString(), parent)
{
    setObjectName(QStringLiteral("bekleyenpaneli"));
    hide();
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(12, 40, 12, 12);
    m_notePage = buildNotePage();
    m_listPage = buildListPage();
    m_pricesPage = buildPricesPage();
    m_clearingPage = buildClearingPage();
    // The first widget added becomes the current one, so the note page is current until show()
    // picks another.
    for (QWidget *page : {m_notePage, m_listPage, m_pricesPage, m_clearingPage})
        m_pages->addWidget(page);
}

QWidget *ParkedSalesPanel::buildNotePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    layout->addWidget(label(QStringLiteral("beklemenotuetiketi"),
                            QStringLiteral("NOT (isteğe bağlı), örnek: mavi ceketli bey"), page, 14),
                      0, 0, 1, 3);
    beklemenotu = edit(QStringLiteral("beklemenotu"), page, 20, Qt::AlignLeft);
    beklemenotu->setMaxLength(80);
    layout->addWidget(beklemenotu, 1, 0, 1, 2);
    layout->addWidget(keyboardPicture(QStringLiteral("beklemeklavyesi"), textKeyboardCode, page),
                      1, 2);
    GradientButton *park = actionButton(QStringLiteral("beklemeyial"), QStringLiteral("BEKLET"), page);
    GradientButton *cancel =
        actionButton(QStringLiteral("beklemevazgec"), QStringLiteral("VAZGEÇ"), page);
    layout->addWidget(park, 2, 0);
    layout->addWidget(cancel, 2, 1, 1, 2);
    // Enter in the note box clicks BEKLET, so both ways of confirming run the same code below.
    connect(beklemenotu, &QLineEdit::returnPressed, park, &GradientButton::click);
    connect(park, &GradientButton::clicked, this, [this] {
        // The note is optional, so an empty one is passed on as it is. The panel is hidden before
        // the signal, which lets the receiver open another page without having it hidden again
        // afterwards. closed() is not sent on this path; parkWanted() alone tells that the page is
        // done.
        const QString note = beklemenotu->text().trimmed();
        hide();
        Q_EMIT parkWanted(note);
    });
    connect(cancel, &GradientButton::clicked, this, &ParkedSalesPanel::onClose);
    return page;
}

QWidget *ParkedSalesPanel::buildListPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("bekleyenlistesi"));
    // Lets the scroll area stretch the rows to its own width, while a long list still grows
    // downwards and scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget(scroll);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    bosliste = label(QStringLiteral("bosliste"), QStringLiteral("BEKLEYEN SATIŞ YOK"), rows, 18);
    bosliste->setAlignment(Qt::AlignCenter);
    // The label and the stretch stay last in this layout, since openList() inserts its rows before
    // them. With two sales the order is row 0, row 1, label, stretch, and the stretch pushes the
    // rows to the top.
    m_rows->addWidget(bosliste);
    m_rows->addStretch(1);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    eskileritemizle = actionButton(QStringLiteral("eskileritemizle"),
                                  QStringLiteral("ESKİLERİ TEMİZLE"), page);
    GradientButton *close =
        actionButton(QStringLiteral("bekleyenkapat"), QStringLiteral("KAPAT"), page);
    buttons->addWidget(eskileritemizle);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(eskileritemizle, &GradientButton::clicked, this, &ParkedSalesPanel::onClearingTapped);
    connect(close, &GradientButton::clicked, this, &ParkedSalesPanel::onClose);
    return page;
}

QWidget *ParkedSalesPanel::buildPricesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    fiyatdegisti = label(QStringLiteral("fiyatdegisti"), QString(), page, 14);
    fiyatdegisti->setWordWrap(true);
    // The label's preferred height is ignored, so a long list of changed prices cannot make the
    // panel taller; the label takes the height left over by the row stretch below.
    fiyatdegisti->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(fiyatdegisti, 0, 0, 1, 4);
    fiyatsifresi = passwordBox(QStringLiteral("fiyatsifresi"), page);
    layout->addWidget(fiyatsifresi, 1, 0);
    layout->addWidget(keyboardPicture(QStringLiteral("fiyatklavyesi"), passwordKeyboardCode, page),
                      1, 1);
    GradientButton *take =
        actionButton(QStringLiteral("yenifiyat"), QStringLiteral("YENİ FİYATLARI AL"), page);
    GradientButton *keep =
        actionButton(QStringLiteral("eskifiyat"), QStringLiteral("ESKİ FİYATLA DEVAM"), page);
    layout->addWidget(take, 1, 2);
    layout->addWidget(keep, 1, 3);
    layout->setRowStretch(0, 1);
    // The box and the two buttons share the row; the label above wraps to its width.
    fiyatsifresi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (int column : {0, 2, 3})
        layout->setColumnStretch(column, 1);
    connect(fiyatsifresi, &QLineEdit::returnPressed, take, &GradientButton::click);
    // The page stays open after the tap, so another password can be typed if this one is refused.
    // Hiding the panel is left to the receiver.
    connect(take, &GradientButton::clicked, this,
            [this] { Q_EMIT newPricesWanted(typedPassword(fiyatsifresi)); });
    // Keeping the old prices needs no signal of its own: the sale came back with them, so closing
    // the page is enough.
    connect(keep, &GradientButton::clicked, this, &ParkedSalesPanel::onClose);
    return page;
}

QWidget *ParkedSalesPanel::buildClearingPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    temizlenecekler = label(QStringLiteral("temizlenecekler"), QString(), page, 14);
    temizlenecekler->setWordWrap(true);
    // As on the prices page, the text adapts to the room left over and does not push the boxes and
    // buttons out of the panel.
    temizlenecekler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(temizlenecekler, 0, 0, 1, 3);
    temizlemenedeni = edit(QStringLiteral("temizlemenedeni"), page, 18, Qt::AlignLeft);
    temizlemenedeni->setPlaceholderText(QStringLiteral("Neden (zorunlu)"));
    temizlemenedeni->setMaxLength(80);
    layout->addWidget(temizlemenedeni, 1, 0, 1, 2);
    layout->addWidget(keyboardPicture(QStringLiteral("nedenklavyesi"), textKeyboardCode, page), 1, 2);
    temizlemesifresi = passwordBox(QStringLiteral("temizlemesifresi"), page);
    layout->addWidget(temizlemesifresi, 2, 0, 1, 2);
    layout->addWidget(keyboardPicture(QStringLiteral("temizlemeklavyesi"), passwordKeyboardCode,
                                      page),
                      2, 2);
    GradientButton *clear =
        actionButton(QStringLiteral("temizle"), QStringLiteral("TEMİZLE"), page);
    GradientButton *cancel =
        actionButton(QStringLiteral("temizlemevazgec"), QStringLiteral("VAZGEÇ"), page);
    layout->addWidget(clear, 3, 0);
    layout->addWidget(cancel, 3, 1, 1, 2);
    layout->setRowStretch(0, 1);
    // Their preferred width is ignored, so the two equal column stretches decide how wide the
    // boxes are.
    for (QLineEdit *box : {temizlemenedeni, temizlemesifresi})
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    connect(clear, &GradientButton::clicked, this, [this] {
        // m_old is read at the tap, so it holds the sales of the latest openList(). It is passed
        // by reference, and openList() empties it, so a directly connected receiver has to finish
        // with the sales before it opens the list again.
        Q_EMIT clearingWanted(m_old, temizlemenedeni->text().trimmed(),
                              typedPassword(temizlemesifresi));
    });
    // VAZGEÇ closes the whole panel; it does not lead back to the list.
    connect(cancel, &GradientButton::clicked, this, &ParkedSalesPanel::onClose);
    return page;
}

// Brings one page to the front and is the last step of each opener, after the texts are set. Its
// name hides the inherited show(), which is why that one is called with its class name below.
void ParkedSalesPanel::show(QWidget *page, const QString &caption, QLineEdit *focus)
{
    setCaption(caption);
    m_pages->setCurrentWidget(page);
    TitledPanel::show();
    raise();
    // Laid out now: the finger that opened the page may tap it before the next event round.
    m_pages->activate();
    // The page's texts may have changed since it was last laid out, so its cached sizes are
    // dropped before the layout runs again.
    page->layout()->invalidate();
    page->layout()->activate();
    // The list page passes null: it has no box to type in, so the focus is left alone.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void ParkedSalesPanel::openNote()
{
    // Emptied at opening, so a note typed for an earlier sale is not offered for this one.
    beklemenotu->clear();
    show(m_notePage, QStringLiteral("SATIŞI BEKLET"), beklemenotu);
}

void ParkedSalesPanel::openList(const std::vector<ParkedSale> &sales, const QDate &today)
{
    // Deleting a row button also takes it out of the layout, so the new rows can be inserted from
    // position 0 again.
    qDeleteAll(m_rowButtons);
    m_rowButtons.clear();
    m_listed = sales;
    m_old.clear();
    for (size_t at = 0; at < sales.size(); ++at) {
        const ParkedSale &sale = sales[at];
        // Compared by day and not by hours: a sale parked at 23:59 counts as old two minutes
        // later, once `today` has moved on. The row caption uses the same `today`, so the rows
        // that can be cleared are among those showing a date.
        if (sale.parkedAt.date() < today)
            m_old.push_back(sale);
        auto *row = new GradientButton(rowCaption(sale, today), m_rows->parentWidget());
        row->setObjectName(QStringLiteral("bekleyen_%1").arg(at));
        row->setFontSize(18);
        row->setMinimumHeight(86);
        m_rows->insertWidget(int(at), row);
        m_rowButtons.append(row);
        // The index is captured by value and points into m_listed, which was copied above in the
        // same order as the rows.
        connect(row, &GradientButton::clicked, this, [this, at] { onRowTapped(int(at)); });
    }
    bosliste->setVisible(sales.empty());
    // With no old sale the button is disabled, so the clearing page does not open for zero sales.
    eskileritemizle->setEnabled(!m_old.empty());
    show(m_listPage, QStringLiteral("BEKLEYEN SATIŞLAR"), nullptr);
}

// The lines are joined into one sentence, so "A" and "B" appear as "A, B". A password left from an
// earlier opening is emptied before the page is shown.
void ParkedSalesPanel::openNewPrices(const QStringList &lines)
{
    fiyatdegisti->setText(QStringLiteral("Beklerken fiyatı değişti: %1.\nSatış okutulduğu "
                                         "fiyatlarla geldi; yeni fiyat yönetici şifresiyle.")
                              .arg(lines.join(QStringLiteral(", "))));
    fiyatsifresi->clear();
    show(m_pricesPage, QStringLiteral("FİYAT DEĞİŞTİ"), fiyatsifresi);
}

void ParkedSalesPanel::onRowTapped(int index)
{
    // The negative test comes first, because a negative index turned into size_t would be a huge
    // number.
    if (index < 0 || size_t(index) >= m_listed.size())
        return;
    // A copy, not a reference: the receiver may call openList(), which replaces m_listed while the
    // signal is still being handled.
    const ParkedSale sale = m_listed[size_t(index)];
    hide();
    Q_EMIT recallWanted(sale);
}

void ParkedSalesPanel::onClearingTapped()
{
    // The count comes from the same m_old that the TEMİZLE button hands over, so the number shown
    // is the number of sales sent.
    temizlenecekler->setText(QStringLiteral("Bugünden önce bekletilmiş %1 satış temizlenecek. "
                                            "Kayıtları nedeniyle birlikte saklanır.")
                                 .arg(m_old.size()));
    // The reason and the password are asked for anew each time, even when the page was left a
    // moment ago.
    temizlemenedeni->clear();
    temizlemesifresi->clear();
    show(m_clearingPage, QStringLiteral("ESKİ BEKLEYENLERİ TEMİZLE"), temizlemenedeni);
}

void ParkedSalesPanel::setTypedText(const QString &text)
{
    // Any page other than the clearing page leads to the note box. The text replaces what the box
    // held, and the focus goes back to it so typing can go on there.
    QLineEdit *box = m_pages->currentWidget() == m_clearingPage ? temizlemenedeni : beklemenotu;
    box->setText(text);
    box->setFocus(Qt::OtherFocusReason);
}

void ParkedSalesPanel::setTypedPassword(const QString &text)
{
    // The same choice for passwords: the clearing page has its own box, and otherwise the text
    // goes to the one on the prices page.
    QLineEdit *box = m_pages->currentWidget() == m_clearingPage ? temizlemesifresi : fiyatsifresi;
    box->setText(text);
    box->setFocus(Qt::OtherFocusReason);
}

// Reads the password and empties the box in one step, before the signal goes out, so it does not
// stay on the page and each attempt has to be typed again.
QString ParkedSalesPanel::typedPassword(QLineEdit *box)
{
    const QString typed = box->text();
    box->clear();
    return typed;
}

// The way out for KAPAT, both VAZGEÇ buttons and keeping the old prices. The boxes are not cleared
// here; the pages clear theirs when they are opened.
void ParkedSalesPanel::onClose()
{
    hide();
    Q_EMIT closed();
}
