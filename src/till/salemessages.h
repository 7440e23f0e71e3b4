#pragma once

#include <QString>

// What the till says when a sale could not be stored, needs an invoice or its receipt was not
// printed.
namespace SaleMessages {
inline const QString notSaved = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ!\n\nVeritabanına yazılamadı; satış listesi olduğu gibi duruyor.\n"
    "Sorunu giderip tekrar KAYDET'e basın.");
inline const QString paidSaleNotSaved = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ!\n\nVeritabanına yazılamadı; satış listesi olduğu gibi duruyor.\n"
    "Sorunu giderip ödemeyi tekrar seçin.");
inline const QString accountNeedsServer =
    QStringLiteral("VERESİYE YAPILAMIYOR!\n\nSunucuya ulaşılamıyor; müşteri hesapları sunucuda "
                   "tutuluyor. Satışı nakit ya da kartla alın veya sunucu dönünce tekrar deneyin.");
// The cart changed behind the customer choice: the total it showed (and a manager approved) is
// not the sale's any more.
inline const QString accountSaleChanged = QStringLiteral(
    "VERESİYEYE YAZILMADI!\n\nMüşteri seçimi açıkken satış listesi değişti; pencerede görünen "
    "tutar artık satışın tutarı değil. VAZGEÇ'e basıp VERESİYE'yi yeniden seçin.");
// A sale sent to the server whose answer never came (the server gone at that moment): the server
// may have stored it.
inline const QString outcomeUnknown = QStringLiteral(
    "SATIŞ KAYDEDİLDİ Mİ BİLİNMİYOR!\n\nSunucunun cevabı gelmedi; satış sunucuya yazılmış "
    "olabilir. Satış listesi olduğu gibi duruyor: sunucu dönünce satışı aynı ödemeyle tekrar "
    "kaydedin.");
// Such a sale changed, cancelled or paid another way.
inline const QString outcomeStillUnknown = QStringLiteral(
    "Satışın kaydedilip kaydedilmediği henüz öğreniliyor: o zamana kadar satış listesi "
    "değiştirilemez. Sunucu dönünce satışı aynı ödemeyle tekrar kaydedin.");
// A sale whose total reaches the invoice limit: the receipt alone does not do, the shop makes out
// an invoice for it.
inline const QString invoiceNeeded = QStringLiteral("Bu satış için fatura düzenlenmelidir");
inline const QString receiptNotPrinted =
    QStringLiteral("Satış kaydedildi, ancak fiş yazdırılamadı.");
}  // namespace SaleMessages
