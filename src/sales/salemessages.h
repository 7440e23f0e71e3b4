#pragma once

#include <QString>

// What the sales screen says when a sale could not be stored or its receipt not printed.
namespace SaleMessages {
inline const QString notSaved = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ!\n\nVeritabanına yazılamadı; satış listesi olduğu gibi duruyor.\n"
    "Sorunu giderip tekrar KAYDET'e basın.");
inline const QString paidSaleNotSaved = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ!\n\nVeritabanına yazılamadı; satış listesi olduğu gibi duruyor.\n"
    "Sorunu giderip ödemeyi tekrar seçin.");
inline const QString accountNeedsServer = QStringLiteral(
    "VERESİYE YAPILAMIYOR!\n\nSunucuya ulaşılamıyor; müşteri hesapları sunucuda "
    "tutuluyor. Satışı nakit ya da kartla alın veya sunucu dönünce tekrar deneyin.");
// The cart changed behind the customer choice: the total it showed (and a manager approved) is
// not the sale's any more.
inline const QString accountSaleChanged = QStringLiteral(
    "VERESİYEYE YAZILMADI!\n\nMüşteri seçimi açıkken satış listesi değişti; pencerede görünen "
    "tutar artık satışın tutarı değil. VAZGEÇ'e basıp VERESİYE'yi yeniden seçin.");
inline const QString receiptNotPrinted =
    QStringLiteral("Satış kaydedildi, ancak fiş yazdırılamadı.");
} // namespace SaleMessages
