// Tender and change: the money pictures, the subtract mode and the given-amount box.
#include "common/colors.h"
#include "common/numbertext.h"
#include "data/settingsfile.h"
#include "platform/displaybutton.h"
#include "platform/gradientbutton.h"
#include "sales/satisekrani.h"

namespace {
constexpr qint64 subtractOnColour = 12632064;

// The given amount as the display shows it (two decimals): the change is worked out from that.
double asShown(double amount)
{
    return NumberText::parse(NumberText::grouped(amount)).value_or(amount);
}
} // namespace

void satisekrani::paraislem(double value)
{
    const double total = totalValue();
    double given = NumberText::parseAmount(verilen->caption()).value_or(0.0);
    if (m_eksiltmodu == 0) {
        given += value;
    } else {
        given -= value;
        subtractModeOff();
    }
    if (given < 0)
        given = 0;  // a subtraction below zero is not allowed to stand
    setGivenAndChange(asShown(given), total);
    ver2->setText(verilen->caption());
    paraeksiltrenkleri();
    focusBarcode();
}

void satisekrani::applyRestColoursToSubtract()
{
    ButtonColours colours = subtractRestColours;
    colours.forecolor = vkCommand5->forecolor();
    vkCommand5->setColours(colours);
}

void satisekrani::subtractModeOff()
{
    if (m_eksiltmodu == 0)
        return;
    m_eksiltmodu = 0;
    applyRestColoursToSubtract();
    paraeksiltrenkleri();
    Shape1->hide();
}

void satisekrani::paraeksiltrenkleri()
{
    // "Para eksilt" carries the colours of the stored preset theme.
    const QString tema = Ayar::read(QStringLiteral("tema"));
    if (tema == QLatin1String("1") || tema == QLatin1String("2"))
        vkCommand5->setColours({WinColor::btnface, 16776960, WinColor::btnface, 8421376, 0});
    else if (tema == QLatin1String("3"))
        vkCommand5->setColours({15790320, 4210688, 15790320, 4210688, 0});
    else if (tema == QLatin1String("4"))
        vkCommand5->setColours({16777215, 16776960, 16777215, 16776960, 0});
}

void satisekrani::onSubtractClicked()
{
    Shape1->show();
    Shape1->raise();
    m_eksiltmodu = 1;
    ButtonColours colours = vkCommand5->colours();
    colours.backcolor1 = colours.backcolor2 = subtractOnColour;
    colours.backcolorpushed1 = colours.backcolorpushed2 = subtractOnColour;
    vkCommand5->setColours(colours);
    focusBarcode();
}

void satisekrani::onTakeQuantityAsGiven()
{
    focusBarcode();
    const auto quantity = NumberText::parse(adet->text());
    if (!quantity)
        return;
    // The given amount is replaced, not increased; a pending subtraction is dropped.
    subtractModeOff();
    setGivenAndChange(asShown(*quantity), totalValue());
    ver2->setText(verilen->caption());
    adet->clear();
    focusBarcode();
}

void satisekrani::onClearGiven()
{
    ver2->setText(QStringLiteral("0,00"));
    setGivenAndChange(0, totalValue());
    focusBarcode();
}

void satisekrani::givenAmountChanged()
{
    if (ver2->text().isEmpty()) {
        ver2->setText(QStringLiteral("0,00"));
        ver2->selectAll();  // the next digit typed replaces it
    }
    const auto given = NumberText::parse(ver2->text());
    if (!given)
        return;
    // Plain forms while typing; the next routine rewrites both grouped.
    kalan->setCaption(NumberText::plain(*given - totalValue()));
    verilen->setCaption(NumberText::plain(*given));
}

void satisekrani::onGivenDisplayTapped()
{
    ver2->setText(verilen->caption());
    focusBarcode();
}
