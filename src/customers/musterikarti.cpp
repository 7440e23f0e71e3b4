/*
 * Edits one customer on a panel laid over its parent window. open() copies the customer into
 * m_customer and the fields, the keyboards replace field texts through the setTyped methods, and
 * onSave() checks the fields and inserts or updates. The card hides only after the write has
 * worked or the user gives up, and tells its owner by saved() or closed().
 */
#include "customers/musterikarti.h"

#include "common/numbertext.h"
#include "data/database.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "sales/keyfilters.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr ButtonColours saveColours{14745568, 4259648, 14745568, 32768, 0};
constexpr ButtonColours cancelColours{12640511, 255, 12640511, 255, 0};
const QString phoneCharacters = QStringLiteral("0123456789 +()-");

QLineEdit *cardField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    QFont font = field->font();
    font.setPointSize(20);
    font.setBold(true);
    field->setFont(font);
    field->setMinimumHeight(56);
    // QLineEdit cuts typed and set text alike at this length, so what onSave() reads back never
    // exceeds the stored limit.
    field->setMaxLength(int(storedTextLimit));
    return field;
}
}  // namespace

// The fields and buttons take m_frame as parent in the initializer list, so m_frame must stay
// declared before them in the class. The connection is held by reference and has to outlive the
// card.
musterikarti::musterikarti(Database &connection, QWidget *parent)
    : QWidget(parent),
      m_connection(connection),
      m_frame(new TitledPanel(QString(), this)),
      musteriadi(cardField(QStringLiteral("musteriadi"), m_frame)),
      telefon(cardField(QStringLiteral("telefon"), m_frame)),
      limit(cardField(QStringLiteral("limit"), m_frame)),
      kaydet(touchButton(QStringLiteral("kartkaydet"), QStringLiteral("KAYDET"), saveColours, m_frame)),
      vazgec(touchButton(QStringLiteral("kartvazgec"), QStringLiteral("VAZGEÇ"), cancelColours, m_frame))
{
    setObjectName(QStringLiteral("musterikarti"));
    // A child widget paints no background by default; without this the window behind would show
    // between the fields.
    setAutoFillBackground(true);
    m_frame->setFont(sizedFont(m_frame->font(), 14, true));
    new AllowedCharactersFilter(phoneCharacters, telefon);
    new AllowedCharactersFilter(amountCharacters, limit);
    limit->setPlaceholderText(QStringLiteral("boş: limitsiz"));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    const struct {
        const char *caption;
        QLineEdit *field;
        KeyboardKind kind;
        int code;
    } rows[] = {
        {"MÜŞTERİ ADI", musteriadi, KeyboardKind::Alphanumeric, nameKeyboardCode},
        {"TELEFON", telefon, KeyboardKind::Numeric, phoneKeyboardCode},
        {"LİMİT (TL)", limit, KeyboardKind::Numeric, limitKeyboardCode},
    };
    int row = 0;
    for (const auto &[caption, field, kind, code] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption), m_frame);
        label->setFont(sizedFont(label->font(), 15, true));
        auto *keyboard = new QLabel(m_frame);
        keyboard->setObjectName(field->objectName() + QStringLiteral("klavye"));
        keyboard->setPixmap(Pictures::keyboard(QSize(76, 56)));
        // The values are copied because the table is gone by the time of a tap. They are named
        // again in the capture since structured bindings cannot be captured plainly before C++20.
        whenTapped(keyboard, [kind = kind, code = code] {
            openKeyboard(kind, code, HiddenKey::DoubleZero);
        });
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        fields->addWidget(keyboard, row++, 2);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addWidget(vazgec);
    auto *inner = new QVBoxLayout(m_frame);
    inner->setSpacing(16);
    inner->addLayout(fields);
    inner->addLayout(buttons);
    inner->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(kaydet, &GradientButton::clicked, this, &musterikarti::onSave);
    connect(vazgec, &GradientButton::clicked, this, &musterikarti::closeCard);
    // A child that was never hidden explicitly would appear together with its parent window.
    hide();
}

void musterikarti::openForNew()
{
    open(Customer{}, QStringLiteral("YENİ MÜŞTERİ"));
}

void musterikarti::openFor(const Customer &customer)
{
    open(customer, QStringLiteral("MÜŞTERİ DÜZENLE"));
}

void musterikarti::open(const Customer &customer, const QString &title)
{
    // A new customer saved again is saved in the same opening; a new opening is a new customer.
    m_newCustomer.settle();
    // The whole record is kept, so that the number and the balance, which have no field here, are
    // still in place when onSave() builds its copy.
    m_customer = customer;
    m_frame->setCaption(title);
    musteriadi->setText(customer.name);
    telefon->setText(customer.phone);
    // The test is for a limit being set, not for its amount: a limit of zero is shown as a number,
    // and only a missing one leaves the field empty.
    limit->setText(customer.limit ? NumberText::grouped(*customer.limit) : QString());
    show();
    // The owner may create its other children after the card, as musteriler does with its frame,
    // and they would cover it.
    raise();
    musteriadi->setFocus(Qt::OtherFocusReason);
}

void musterikarti::setTypedName(const QString &text)
{
    musteriadi->setText(text);
    musteriadi->setFocus(Qt::OtherFocusReason);
}

void musterikarti::setTypedPhone(const QString &text)
{
    telefon->setText(text);
    telefon->setFocus(Qt::OtherFocusReason);
}

void musterikarti::setTypedLimit(const QString &text)
{
    limit->setText(text);
    limit->setFocus(Qt::OtherFocusReason);
}

void musterikarti::onSave()
{
    // Changes go into a copy, so a refused or failed save leaves m_customer as it was opened.
    Customer customer = m_customer;
    customer.name = musteriadi->text().trimmed();
    customer.phone = telefon->text().trimmed();
    if (customer.name.isEmpty()) {
        platform().information(QStringLiteral("Müşteri adını yazın."));
        musteriadi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Cleared first, so that emptying the field removes a limit the customer had before.
    customer.limit.reset();
    if (!limit->text().trimmed().isEmpty()) {
        customer.limit = NumberText::parseMoney(limit->text().trimmed());
        // Text that is no amount gives no value and is caught before the comparison. Zero passes
        // and remains a real limit, different from none.
        if (!customer.limit || *customer.limit < Money()) {
            platform().information(
                QStringLiteral("Limit bir tutar olmalı (boş bırakılırsa limit yoktur)."));
            limit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Written in kuruş for the identity below: a limit of 50 lira gives "5000", no limit gives an
    // empty text and a limit of zero gives "0".
    const QString limitText = customer.limit ? QString::number(qint64(customer.limit->kurus())) : QString();
    // Number 0 means insert. The identity is asked for with name, phone and limit joined by line
    // breaks, so "Ali" with "1" differs from "Ali1" without a phone, and a retry with unchanged
    // fields asks with the same text.
    const bool stored =
        customer.no == 0
            ? m_connection.insertCustomer(customer,
                                          m_newCustomer.identityFor(customer.name + u'\n'
                                                                    + customer.phone + u'\n'
                                                                    + limitText))
            : m_connection.updateCustomer(customer);
    // The card stays open with everything typed, and m_newCustomer is not settled, so the user can
    // press save again.
    if (!stored) {
        platform().information(QStringLiteral("MÜŞTERİ KAYDEDİLEMEDİ!\n\n%1")
                                   .arg(m_connection.readFailure()),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        return;
    }
    if (customer.no == 0)
        m_newCustomer.settle();
    // Hidden before the signal, so that whatever the owner does on saved(), such as reloading its
    // list, runs with the card already gone.
    hide();
    Q_EMIT saved();
}

void musterikarti::closeCard()
{
    hide();
    Q_EMIT closed();
}
