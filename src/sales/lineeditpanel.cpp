#include "sales/lineeditpanel.h"

#include "common/numbertext.h"
#include "sales/keyfilters.h"
#include "sales/panelparts.h"
#include "till/till.h"
#include "widgets/gradientbutton.h"

#include <QGridLayout>

using namespace PanelParts;

LineEditPanel::LineEditPanel(Till &till, QWidget *parent)
    : TitledPanel(QStringLiteral("SATIŞ DÜZENLE"), parent), m_till(till)
{
    setObjectName(QStringLiteral("urunislemleri"));
    hide();

    auto *layout = new QGridLayout(this);
    urununadi = label(QStringLiteral("urununadi"), QString(), this, 18);
    urununadi->setAlignment(Qt::AlignCenter);
    urununadi->setWordWrap(true);
    layout->addWidget(urununadi, 0, 0, 1, 5);

    adetdegis = edit(QStringLiteral("adetdegis"), this, 22, Qt::AlignRight);
    adetdegis->setText(QStringLiteral("0,00"));
    fiyatdegis = edit(QStringLiteral("fiyatdegis"), this, 22, Qt::AlignRight);
    fiyatdegis->setText(QStringLiteral("0,00"));
    for (QLineEdit *box : {adetdegis, fiyatdegis}) {
        new AllowedCharactersFilter(amountCharacters, box);
        box->installEventFilter(this);
    }
    layout->addWidget(label(QStringLiteral("Label4_3"), QStringLiteral("ADET"), this), 1, 0);
    layout->addWidget(adetdegis, 2, 0);
    layout->addWidget(label(QStringLiteral("Label4_6"), QStringLiteral("BİRİM FİYAT"), this), 3, 0);
    layout->addWidget(fiyatdegis, 4, 0);

    auto *keypad = new QGridLayout;
    duzenlemetusu = buildKeypad(QStringLiteral("duzenlemetusu"), this, keypad,
                                [this](const QString &caption) { onKey(caption); });
    layout->addLayout(keypad, 1, 1, 4, 3);

    urunislemlerikapat =
        panelButton(QStringLiteral("urunislemlerikapat"), QStringLiteral("TAMAM"), this);
    urunsil = panelButton(QStringLiteral("urunsil"), QStringLiteral("ÜRÜNÜ LİSTEDEN SİL"), this);
    vazgecc = panelButton(QStringLiteral("vazgecc"), QStringLiteral("VAZGEÇ"), this);
    connect(urunislemlerikapat, &GradientButton::clicked, this, &LineEditPanel::onApply);
    connect(urunsil, &GradientButton::clicked, this, &LineEditPanel::onRemove);
    connect(vazgecc, &GradientButton::clicked, this, &LineEditPanel::onCancel);
    layout->addWidget(urunislemlerikapat, 1, 4);
    layout->addWidget(urunsil, 2, 4, 2, 1);
    layout->addWidget(vazgecc, 4, 4);
    layout->setColumnStretch(0, 3);
    for (int col = 1; col <= 4; ++col)
        layout->setColumnStretch(col, col == 4 ? 2 : 1);

    satir = hiddenField(QStringLiteral("satir"), this);
}

void LineEditPanel::open(int row)
{
    const CartLine &line = m_till.cart().line(row);
    show();
    raise();
    satir->setText(QString::number(row));
    m_editedBarcode = line.barcode;
    urununadi->setText(line.name);
    adetdegis->setText(NumberText::plain(line.quantity));
    fiyatdegis->setText(NumberText::grouped(line.price));
    m_keyTarget = KeyTarget::Quantity;
    adetdegis->setFocus(Qt::OtherFocusReason);
}

void LineEditPanel::setPriceEditable(bool editable)
{
    fiyatdegis->setEnabled(editable);
}

std::optional<int> LineEditPanel::editedRow() const
{
    // The row must still hold the line the editor was opened on: a cleared sale or a removed
    // line leaves another customer's product, or nothing, in that row.
    bool valid = false;
    const int row = satir->text().toInt(&valid);
    if (!valid || !m_till.cart().isLine(row) || m_editedBarcode.isEmpty()
        || m_till.cart().line(row).barcode != m_editedBarcode)
        return std::nullopt;
    return row;
}

QLineEdit *LineEditPanel::target() const
{
    return m_keyTarget == KeyTarget::Quantity ? adetdegis : fiyatdegis;
}

bool LineEditPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == adetdegis) {
            // A tap on the quantity empties it for a fresh number; the price keeps its text.
            m_keyTarget = KeyTarget::Quantity;
            adetdegis->clear();
        } else if (watched == fiyatdegis && fiyatdegis->isEnabled()) {
            m_keyTarget = KeyTarget::Price;
        }
    }
    return TitledPanel::eventFilter(watched, event);
}

void LineEditPanel::onKey(const QString &caption)
{
    QLineEdit *box = target();
    if (!box->isEnabled())
        return;
    if (caption == eraseCaption) {
        box->clear();
    } else {
        box->setText(box->text() + caption);
        box->setCursorPosition(int(box->text().size()));
    }
    box->setFocus(Qt::OtherFocusReason);
}

void LineEditPanel::abandon()
{
    hide();
    satir->clear();
    m_editedBarcode.clear();
    m_keyTarget = KeyTarget::Quantity;
}

void LineEditPanel::onApply()
{
    // The name is not editable and the profit figure stays as the line was made. A disabled
    // price box (a cashier's login) is never applied; a figure that is no number leaves the
    // line's as it was.
    if (const auto row = editedRow())
        m_till.editLine(*row, NumberText::parseQuantity(adetdegis->text()),
                        fiyatdegis->isEnabled() ? NumberText::parseMoney(fiyatdegis->text())
                                                : std::nullopt);
    abandon();
    Q_EMIT applied();
}

void LineEditPanel::onRemove()
{
    // The line being edited goes, also one whose product has no name; nothing is asked first.
    const auto row = editedRow();
    const bool removed = row && m_till.removeLine(*row);
    abandon();
    Q_EMIT this->removed(removed);
}

void LineEditPanel::onCancel()
{
    hide();
    Q_EMIT cancelled();
}
