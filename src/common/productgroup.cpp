#include "common/productgroup.h"

#include "common/turkish.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace ProductGroup {

QString storedForm(const QString &typed)
{
    return turkishUpper(typed.trimmed());
}

QStringList toOffer(const std::vector<QString> &stored)
{
    QStringList offered;
    for (const QString &group : stored) {
        const QString form = storedForm(group);
        if (!form.isEmpty() && !offered.contains(form))
            offered << form;
    }
    const QCollator turkish{QLocale(QLocale::Turkish)};
    std::sort(offered.begin(), offered.end(),
              [&turkish](const QString &a, const QString &b) { return turkish.compare(a, b) < 0; });
    return offered;
}

}  // namespace ProductGroup
