// Quick product buttons: eight stored products sold with one tap.
#include "data/settingsfile.h"
#include "sales/quickbuttonpanel.h"
#include "sales/satisekrani.h"
#include "widgets/gradientbutton.h"

void satisekrani::kisayolyukle()
{
    for (int i = 0; i < kisayol.size(); ++i)
        kisayol[i]->setCaption(Ayar::read(SettingKeys::hizliurun(i)));
}

void satisekrani::fillQuickButtonPanel(const QString &barcode, const QString &name)
{
    m_quickPanel->fill(barcode, name);
}

void satisekrani::connectQuickButtons()
{
    for (int i = 0; i < kisayol.size(); ++i) {
        connect(kisayol[i], &GradientButton::clicked, this, [this, i] { onQuickButtonTapped(i); });
        // Right click, or a finger held on the button, edits it.
        kisayol[i]->setLongPressIsRightClick(true);
        connect(kisayol[i], &GradientButton::rightClicked, this,
                [this, i] { m_quickPanel->editButton(i); });
    }
}

void satisekrani::onQuickButtonTapped(int index)
{
    if (kisayol[index]->caption().isEmpty()) {
        m_quickPanel->openForEmpty(index);
        return;
    }
    sellBarcode(Ayar::read(SettingKeys::hizlibarkod(index)));
}
