/*
 * Edits the product stored behind one of the quick buttons, index 0 to 7, in a frame laid over the
 * buttons' own area. editButton() or openForEmpty() shows the frame and notes the index as text in
 * the hidden kisayolhangisi; fill() puts in a product chosen elsewhere. onSave() and onClear() get
 * the index back through editedIndex(), write barcode and name to the settings, then emit
 * buttonsChanged() and, once the frame is hidden, closed(). Until one of these two runs, the
 * settings stay as they were.
 */
#include "sales/quickbuttonpanel.h"

#include "data/settingsfile.h"
#include "platform/platform.h"
#include "sales/panelparts.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace PanelParts;

namespace {

// NoFocus leaves the keyboard focus where it was when the button is tapped. The Ignored size
// policy drops the caption's size hint, so the grid alone decides how large the button gets.
QPushButton *pushButton(const QString &name, const QString &caption, const QString &colour,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; font-weight: bold; border: 1px solid #777;"
                       " border-radius: 4px; padding: 4px; }")
            .arg(colour));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

}  // namespace

QuickButtonPanel::QuickButtonPanel(QWidget *buttonArea) : QFrame(buttonArea)
{
    setObjectName(QStringLiteral("Frame2"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
    // The frame sets its own geometry, so it has to hear of the parent's size changes;
    // eventFilter() receives them through this.
    buttonArea->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    nameCaption = label(QStringLiteral("Label8"), QStringLiteral("ÜRÜN İSMİ"), this, 10);
    layout->addWidget(nameCaption);
    hizliurunadi = new QTextEdit(this);
    hizliurunadi->setObjectName(QStringLiteral("hizliurunadi"));
    hizliurunadi->setToolTip(QStringLiteral("Ürün ismini değiştirebilirsiniz"));
    hizliurunadi->setFrameShape(QFrame::NoFrame);
    hizliurunadi->setAcceptRichText(false);
    QFont nameFont = hizliurunadi->font();
    nameFont.setPointSizeF(20.25);
    nameFont.setBold(true);
    hizliurunadi->setFont(nameFont);
    layout->addWidget(hizliurunadi, 3);
    kisayolbarkod = hiddenField(QStringLiteral("kisayolbarkod"), this);
    kisayolhangisi = hiddenField(QStringLiteral("kisayolhangisi"), this);

    kisayolurunbul = pushButton(QStringLiteral("kisayolurunbul"), QStringLiteral("Ürün bul"),
                                QStringLiteral("#FFFF80"), this);
    kisayolurunbul->setToolTip(QStringLiteral("Kaydedilecek ürünü bulur"));
    kisayolkaydet = pushButton(QStringLiteral("kisayolkaydet"), QStringLiteral("Kaydet"),
                               QStringLiteral("#80FF80"), this);
    kisayolsil = pushButton(QStringLiteral("kisayolsil"), QStringLiteral("Sil"),
                            QStringLiteral("#FF8080"), this);
    kisayolkapat = pushButton(QStringLiteral("kisayolkapat"), QStringLiteral("Kapat"),
                              QStringLiteral("#FF8080"), this);
    auto *buttons = new QGridLayout;
    buttons->addWidget(kisayolurunbul, 0, 0, 1, 3);
    buttons->addWidget(kisayolkaydet, 1, 0);
    buttons->addWidget(kisayolsil, 1, 1);
    buttons->addWidget(kisayolkapat, 1, 2);
    layout->addLayout(buttons, 2);
    connect(kisayolkaydet, &QPushButton::clicked, this, &QuickButtonPanel::onSave);
    connect(kisayolsil, &QPushButton::clicked, this, &QuickButtonPanel::onClear);
    connect(kisayolkapat, &QPushButton::clicked, this, &QuickButtonPanel::onClose);
    // Signal to signal: the panel only passes the request on and stays open, ready for fill().
    connect(kisayolurunbul, &QPushButton::clicked, this, &QuickButtonPanel::productWanted);
}

bool QuickButtonPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}

// raise() matters because sibling widgets created after this frame would otherwise be drawn over
// it.
void QuickButtonPanel::showOverButtons()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void QuickButtonPanel::openForEmpty(int index)
{
    showOverButtons();
    kisayolhangisi->setText(QString::number(index));
}

void QuickButtonPanel::editButton(int index)
{
    kisayolhangisi->setText(QString::number(index));
    hizliurunadi->setPlainText(Ayar::read(SettingKeys::hizliurun(index)));
    kisayolbarkod->setText(Ayar::read(SettingKeys::hizlibarkod(index)));
    showOverButtons();
}

void QuickButtonPanel::fill(const QString &barcode, const QString &name)
{
    kisayolbarkod->setText(barcode);
    hizliurunadi->setPlainText(name);
}

// The index is kept as text, so it is checked on the way back: "7" gives 7, while "8", "-1" or an
// empty field gives no index and the callers then write nothing.
std::optional<int> QuickButtonPanel::editedIndex() const
{
    bool ok = false;
    const int index = kisayolhangisi->text().toInt(&ok);
    if (!ok || index < 0 || index > 7)
        return std::nullopt;
    return index;
}

void QuickButtonPanel::onSave()
{
    if (kisayolbarkod->text().isEmpty()) {
        platform().information(QStringLiteral("ÖNCE ÜRÜN SEÇİN"));
        return;
    }
    if (const auto index = editedIndex()) {
        // The editor takes several lines but only the first is stored: "Çay\nBardak" is saved as
        // "Çay".
        const QString name = hizliurunadi->toPlainText().section(QLatin1Char('\n'), 0, 0);
        Ayar::write(SettingKeys::hizlibarkod(*index), kisayolbarkod->text());
        Ayar::write(SettingKeys::hizliurun(*index), name);
    }
    // Comes after the writes, so that a receiver reading the settings again finds the new values.
    Q_EMIT buttonsChanged();
    hide();
    hizliurunadi->clear();
    Q_EMIT closed();
}

// Empties the button at once, without asking. Barcode and name are both overwritten with empty
// strings, so no name is left without its product.
void QuickButtonPanel::onClear()
{
    kisayolbarkod->clear();
    hizliurunadi->clear();
    if (const auto index = editedIndex()) {
        Ayar::write(SettingKeys::hizlibarkod(*index), QString());
        Ayar::write(SettingKeys::hizliurun(*index), QString());
    }
    Q_EMIT buttonsChanged();
    hide();
    Q_EMIT closed();
}

// Leaves without writing; changes made in the fields do not reach the settings.
void QuickButtonPanel::onClose()
{
    hide();
    Q_EMIT closed();
}
