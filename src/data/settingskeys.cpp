/*
 * Defines the entries of the settings file as pairs of stored name and fallback text, which
 * Ayar::read and Ayar::write take to find the line in section "ayar". Single settings are
 * constants, while numbered families are built on request from a stem and a number. Renaming a
 * key's text orphans the value in existing files, which then reads as the fallback.
 */
#include "data/settingskeys.h"

namespace SettingKeys {
namespace {
// Appends the number in plain decimal without padding, so "hizliurun" and 3 give "hizliurun3". The
// fallback is empty, so an unset entry reads as empty text.
SettingKey numbered(const char *stem, int number)
{
    return {QLatin1String(stem) + QString::number(number), {}};
}
}  // namespace

const SettingKey tema{QStringLiteral("tema"), {}};
const SettingKey temaac{QStringLiteral("temaac"), {}};
const SettingKey sonrenk{QStringLiteral("sonrenk"), {}};
const SettingKey kayitgetir1{QStringLiteral("kayitgetir1"), {}};
const SettingKey kaydedilenigetir{QStringLiteral("kaydedilenigetir"), {}};
const SettingKey temakaydetme1{QStringLiteral("temakaydetme1"), {}};
const SettingKey toplamtemadegisken{QStringLiteral("toplamtemadegisken"), {}};
const SettingKey sifresor1{QStringLiteral("sifresor1"), {}};
const SettingKey sifresor1k{QStringLiteral("sifresor1k"), {}};
const SettingKey ekledznlsil{QStringLiteral("ekledznlsil"), {}};
const SettingKey ekledznlsilk{QStringLiteral("ekledznlsilk"), {}};
const SettingKey websitesi{QStringLiteral("websitesi"), QStringLiteral("https://www.tavovuzod.com.tr")};
const SettingKey veritabani{QStringLiteral("veritabani"), QStringLiteral("SQLite")};
const SettingKey sunucu{QStringLiteral("sunucu"), {}};
const SettingKey dukkanadi{QStringLiteral("dukkanadi"), {}};
// Ayar::read treats an empty value as missing, so storing empty text here brings back "1"; another
// state needs text of its own.
const SettingKey odemefisi{QStringLiteral("odemefisi"), QStringLiteral("1")};
const SettingKey fisyazici{QStringLiteral("fisyazici"), {}};
const SettingKey fisaygiti{QStringLiteral("fisaygiti"), {}};
const SettingKey fisgenisligi{QStringLiteral("fisgenisligi"), QStringLiteral("48")};
const SettingKey cekmece{QStringLiteral("cekmece"), QStringLiteral("2")};
const SettingKey cekmecesuresi{QStringLiteral("cekmecesuresi"), QStringLiteral("100")};
const SettingKey musteriekrani{QStringLiteral("musteriekrani"), {}};
const SettingKey kdvorani{QStringLiteral("kdvorani"), QStringLiteral("20")};
const SettingKey faturalimiti{QStringLiteral("faturalimiti"), QStringLiteral("12000")};
const SettingKey malideger{QStringLiteral("malideger"), QStringLiteral("MALİ DEĞERİ YOKTUR")};
const SettingKey kasiyeriade{QStringLiteral("kasiyeriade"), QStringLiteral("0")};

// The number is not checked: one outside 0 to 7 still gives a usable key, but all() does not list
// it.
SettingKey hizliurun(int button)
{
    return numbered("hizliurun", button);
}

SettingKey hizlibarkod(int button)
{
    return numbered("hizlibarkod", button);
}

SettingKey toplamtema(int colour)
{
    return numbered("toplamtema", colour);
}

// The longer stem keeps these entries apart from toplamtema: colour 1 gives "toplamtemakyt1", not
// "toplamtema1".
SettingKey toplamtemakyt(int colour)
{
    return numbered("toplamtemakyt", colour);
}

// Builds the list by hand, so a new constant or a wider number range must be added here too.
QList<SettingKey> all()
{
    QList<SettingKey> keys;
    for (int button = 0; button <= 7; ++button)
        keys << hizliurun(button) << hizlibarkod(button);
    keys << tema << temaac << sonrenk << kayitgetir1 << kaydedilenigetir << temakaydetme1
         << toplamtemadegisken;
    // Colours count from 1, unlike the buttons, which start at 0.
    for (int colour = 1; colour <= 5; ++colour)
        keys << toplamtema(colour);
    for (int colour = 1; colour <= 10; ++colour)
        keys << toplamtemakyt(colour);
    keys << sifresor1 << sifresor1k << ekledznlsil << ekledznlsilk << websitesi
         << veritabani << sunucu << dukkanadi << odemefisi << fisyazici << fisaygiti
         << fisgenisligi << cekmece << cekmecesuresi << musteriekrani << kdvorani << faturalimiti
         << malideger << kasiyeriade;
    return keys;
}
}  // namespace SettingKeys
