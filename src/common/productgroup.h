#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A product's group (reyon) as the shop names it: one group however its letters were cased
// ("Süt ürünleri" and "SÜT ÜRÜNLERİ"), kept in Turkish upper case like product names.
namespace ProductGroup {

// The form a typed or picked group is stored in: trimmed, in Turkish upper case; empty for none.
QString storedForm(const QString &typed);

// The groups to offer for picking: each stored group once in its stored form, in Turkish
// alphabetical order, without the empty one.
QStringList toOffer(const std::vector<QString> &stored);

}  // namespace ProductGroup
