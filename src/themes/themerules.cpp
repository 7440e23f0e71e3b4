/*
 * Decides from setting texts which stored colours reach the sales screen. The functions read no
 * settings or session themselves, so callers must pass current values. Most inputs go through
 * number(), while the stored preset and the source of the total colours are compared as exact
 * text.
 */
#include "themes/themerules.h"

namespace ThemeRules {

std::optional<int> number(const SessionValue &value)
{
    bool ok = false;
    // Surrounding spaces are accepted; a decimal or a number beyond the range of int fails like
    // plain text.
    const int whole = value.text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(whole) : std::nullopt;
}

std::optional<int> storedPreset(const QString &tema)
{
    static const QStringList presets{QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4")};
    // "3" sits at index 2 and yields 3, whereas "0", "03" and " 3" are not found.
    const auto index = presets.indexOf(tema);
    return index < 0 ? std::nullopt : std::optional<int>(int(index) + 1);
}

bool presetRecoloursTotal(const SessionValue &sonrenk, const SessionValue &toplamtemadegisken)
{
    const auto source = number(sonrenk);
    return !source || *source == 1 || *source == 2 || toplamtemadegisken.text().isEmpty();
}

bool presetTotalAtCreation(const SessionValue &toplamtemadegisken,
                           const SessionValue &temakaydetme1)
{
    const auto saving = number(toplamtemadegisken);
    return !saving || (*saving == 0 && temakaydetme1.equals(QStringLiteral("True")));
}

TotalSource storedTotalAtCreation(const SessionValue &sonrenk, const SessionValue &kayitgetir1,
                                  const SessionValue &toplamtemadegisken)
{
    const auto recalled = number(kayitgetir1);
    const QString source = sonrenk.text();
    if (source == u'0') {
        const auto saving = number(toplamtemadegisken);
        // The conditional applies to the whole || chain. With kayitgetir1 "0", toplamtemadegisken
        // "1" gives Custom and "0" gives None.
        return !recalled || !saving || (*recalled == 0 && *saving == 1) ? TotalSource::Custom
                                                                          : TotalSource::None;
    }
    if (source == u'1')
        return !recalled || *recalled == 1 ? TotalSource::Slot1 : TotalSource::None;
    if (source == u'2')
        return !recalled || *recalled == 2 ? TotalSource::Slot2 : TotalSource::None;
    return TotalSource::None;
}

bool customTotalAtLogin(const SessionValue &kayitgetir1, const SessionValue &toplamtemadegisken)
{
    const auto recalled = number(kayitgetir1);
    const auto saving = number(toplamtemadegisken);
    // The same test as for source "0" in storedTotalAtCreation, but sonrenk plays no part here.
    return !recalled || !saving || (*recalled == 0 && *saving == 1);
}

}  // namespace ThemeRules
