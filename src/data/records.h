#pragma once

#include "common/money.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <optional>
#include <vector>

// The result of a data operation: ok is false when the database failed (closed connection,
// locked or read-only file, full disk, lost server); value is meaningful only when ok is true.
template <class T>
struct DbResult {
    bool ok = false;
    T value{};
};

// Rows of the three tables.

// The characters of a barcode or a name the file keeps.
constexpr qsizetype storedTextLimit = 50;

// The KDV rate a product gets when nobody chose one (the settings key kdvorani may say another).
constexpr int usualKdvRate = 20;

struct Product {  // urunler
    qint64 no = 0;
    QString barkod;
    QString urun;
    double alis = 0;
    double satis = 0;
    double stok = 0;
    int kdv = usualKdvRate;  // KDV in whole percent, included in the prices: in force today when read
    QString grup = {};       // the shop's group (reyon) of the product; empty: none
};

// What a campaign took off a sale line; the line's toplam is already after it.
struct SaleSaving {
    qint64 campaignNo = 0;
    QString campaignName;  // for the receipt; not stored
    Money amount;
};

struct SaleLine {  // satislar
    qint64 no = 0;
    QDateTime tarih;
    QString barkod;
    QString urun;
    double adet = 0;
    double fiyat = 0;
    double alis = 0;
    double kar = 0;
    double toplam = 0;
    double satis = 0;
    std::optional<int> kdv = std::nullopt;  // in force when it was sold; none: before rates were kept
    std::optional<SaleSaving> saving = std::nullopt;  // kept in sale_savings
};

// What the customer pays for these lines: each line's toplam to the kuruş, as its receipt
// showed it.
inline Money totalOf(const std::vector<SaleLine> &lines)
{
    Money total;
    for (const SaleLine &line : lines)
        total += Money::fromNumber(line.toplam);
    return total;
}

// Sums over a range; each is empty (not zero) when no row falls in the range.
struct SaleTotals {
    std::optional<double> adet;
    std::optional<double> toplam;
    std::optional<double> kar;
};

// The Z report of a range: how many lines, the moments of the first and the last (invalid when
// there is none) and the sum of their toplam, each line to the kuruş as its receipt showed it
// (0 when none has one).
struct SaleSummary {
    qint64 count = 0;
    QDateTime first;
    QDateTime last;
    double toplam = 0;
    qint64 sales = 0;  // sales (receipts) stored in the range
    // Lines of the range's sales deleted from the sales report since, and their turnover.
    qint64 deletedLines = 0;
    double deletedToplam = 0;
};

// A sale line deleted from the sales report, kept with when and by whom (deleted_sale_lines).
struct DeletedSaleLine {
    SaleLine line;
    QDateTime deletedAt;
    QString deletedBy;
};

// A sum of whole kuruş read from the file as the two-decimal figure it stands for.
inline double kurusSumAsNumber(double kurus)
{
    return Money::fromKurus(Kurus(std::llround(kurus))).toNumber();
}

struct StockFigures {  // per product: satis, alis, stok
    double satis = 0;
    double alis = 0;
    double stok = 0;
};

struct User {  // kullanici
    qint64 id = 0;
    QString personeladi;
    QString sifre;  // the stored, protected form; never shown
    QString yetki;
};

inline const QString roleManager = QStringLiteral("Yönetici");
inline const QString roleCashier = QStringLiteral("Kasiyer");
