// Tender and change: the money pictures, the subtract mode and the given-amount box.
#include "common/numbertext.h"
#include "data/settingsfile.h"
#include "sales/satisekrani.h"
#include "themes/presettable.h"
#include "themes/themerules.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

namespace {
constexpr qint64 subtractOnColour = 12632064;
}  // namespace

void satisekrani::paraislem(double value)
{
    const bool subtracting = m_till->tender().subtracting();
    m_till->tender().tapMoney(Money::fromNumber(value));
    if (subtracting)
        showSubtractModeOff();
    showGivenAndChange();
    ver2->setText(verilen->caption());
    paraeksiltrenkleri();
    focusBarcode();
}

void satisekrani::applyRestColoursToSubtract()
{
    ButtonColours colours = Presets::subtractRestColours;
    colours.forecolor = subtractButton->forecolor();
    subtractButton->setColours(colours);
}

void satisekrani::subtractModeOff()
{
    if (m_till->tender().stopSubtracting())
        showSubtractModeOff();
}

void satisekrani::showSubtractModeOff()
{
    applyRestColoursToSubtract();
    paraeksiltrenkleri();
    subtractFrame->hide();
}

void satisekrani::paraeksiltrenkleri()
{
    // "Para eksilt" carries the colours of the stored preset theme.
    if (const auto preset = ThemeRules::storedPreset(Ayar::read(SettingKeys::tema)))
        subtractButton->setColours(Presets::buttonColours(QStringLiteral("vkCommand5"), *preset));
}

void satisekrani::onSubtractClicked()
{
    subtractFrame->show();
    subtractFrame->raise();
    m_till->tender().startSubtracting();
    ButtonColours colours = subtractButton->colours();
    colours.backcolor1 = colours.backcolor2 = subtractOnColour;
    colours.backcolorpushed1 = colours.backcolorpushed2 = subtractOnColour;
    subtractButton->setColours(colours);
    focusBarcode();
}

void satisekrani::onTakeQuantityAsGiven()
{
    focusBarcode();
    const auto quantity = NumberText::parseMoney(adet->text());
    if (!quantity)
        return;
    // The given amount is replaced, not increased; a pending subtraction is dropped.
    subtractModeOff();
    m_till->tender().takeAmount(*quantity);
    showGivenAndChange();
    ver2->setText(verilen->caption());
    adet->clear();
    focusBarcode();
}

void satisekrani::onClearGiven()
{
    ver2->setText(QStringLiteral("0,00"));
    m_till->tender().clearGiven();
    showGivenAndChange();
    focusBarcode();
}

void satisekrani::givenAmountChanged()
{
    if (ver2->text().isEmpty()) {
        ver2->setText(QStringLiteral("0,00"));
        ver2->selectAll();  // the next digit typed replaces it
    }
    const auto given = NumberText::parseMoney(ver2->text());
    if (!given)
        return;
    m_till->tender().takeAmount(*given);
    // Plain forms while typing; the next routine rewrites both grouped.
    kalan->setCaption(NumberText::plain(m_till->tender().change(m_till->cart().total())));
    verilen->setCaption(NumberText::plain(m_till->tender().given()));
}

void satisekrani::setGivenText(const QString &text)
{
    // The box's key filter never sees this text; an empty box reads as 0,00 as when erased.
    if (!text.isEmpty() && !NumberText::parse(text))
        return;
    ver2->setText(text);
    ver2->setFocus(Qt::OtherFocusReason);
    givenAmountChanged();
}

void satisekrani::onGivenDisplayTapped()
{
    ver2->setText(verilen->caption());
    focusBarcode();
}
