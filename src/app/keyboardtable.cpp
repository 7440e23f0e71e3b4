/*
 * Builds the fixed table that links an on-screen keyboard's kind and target code to a field of a
 * window. Each row carries two functions: one finds the widget the text is meant for, the other
 * hands that widget the typed text. Most rows come from one template that is given a window class
 * and one of its setters, while the KDV rate row is written by hand because its box has no single
 * window class. Nothing here holds a window pointer: it is looked up each time a row's function
 * runs, so the table can exist before the windows do.
 */
#include "app/keyboardtable.h"

#include "customers/musteriler.h"
#include "customers/musterisec.h"
#include "login/frmLogin.h"
#include "menus/kampanyalar.h"
#include "products/groupbulkpanel.h"
#include "products/producteditor.h"
#include "products/urunbul.h"
#include "products/urunler.h"
#include "reports/satisraporlar.h"
#include "sales/parkedsalespanel.h"
#include "sales/iadeekrani.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"
#include "users/kullanicilar.h"
#include "users/sifresorur.h"
#include "widgets/kdvratechoice.h"

namespace {

// A target on window W whose public `receive` takes the text. A window that offers a field to
// the keyboards adds one line to the table below.
template <class W, void (W::*receive)(const QString &)>
constexpr KeyboardTarget target(KeyboardKind kind, int code, const char *field, bool password)
{
    // Neither lambda captures anything, because W and receive are template arguments, so each pair
    // is compiled for its own window and setter. The second one casts without a check: the widget
    // passed in must be a W, such as the one the first lambda returned for the same row. A widget
    // from another row would be undefined behaviour.
    return {kind, code, field, password,
            []() -> QWidget * { return windows().existing<W>(); },
            [](QWidget *window, const QString &text) { (static_cast<W *>(window)->*receive)(text); }};
}

// Names for the last argument of a row, so that the table does not end in bare true and false.
constexpr bool plain = false;
constexpr bool password = true;

// The KDV rate's box stands in several windows (the product editor, the quick add, the rate for
// many products, the planned changes): the window is the one whose keyboard picture was tapped.
constexpr KeyboardTarget typedKdvRate{
    KeyboardKind::Numeric, KdvRateChoice::keyboardCode, "kdvdiger", plain,
    []() -> QWidget * {
        // The box that asked decides the window, so one row serves all of them. With no such box,
        // or one that is hidden, the result is null and there is no window to type into.
        KdvRateChoice *choice = KdvRateChoice::askingForKeyboard();
        return choice && choice->isVisible() ? choice->window() : nullptr;
    },
    [](QWidget *, const QString &text) {
        // The window passed in is ignored, since it does not tell which box in it asked. The box
        // is looked up again and may be gone by now, in which case the text is dropped.
        if (KdvRateChoice *choice = KdvRateChoice::askingForKeyboard())
            choice->setTypedRate(text);
    }};

// A code is unique only together with its keyboard kind: numeric 3 is the sale price of urunler,
// while alphanumeric 3 is its product name. The field text does not identify a row either, as
// "sifre" stands for both kullanicilar and frmLogin. A new row therefore needs a pair of kind and
// code that no other row has. The filter rows use this on purpose, with both kinds sharing one
// code and one setter per window.
const KeyboardTarget targets[] = {
    target<urunler, &urunler::setTypedBarcode>(KeyboardKind::Numeric, 1, "barkod2", plain),
    target<urunler, &urunler::setTypedPurchasePrice>(KeyboardKind::Numeric, 2, "alis", plain),
    target<urunler, &urunler::setTypedSalePrice>(KeyboardKind::Numeric, 3, "fiyat", plain),
    target<urunler, &urunler::setTypedName>(KeyboardKind::Alphanumeric, 3, "urun2", plain),
    target<urunler, &urunler::setTypedStock>(KeyboardKind::Numeric, 4, "stok", plain),
    target<urunler, &urunler::setTypedGroup>(KeyboardKind::Alphanumeric, ProductEditor::groupKeyboardCode, "reyon", plain),
    target<urunler, &urunler::setTypedGroupOfShown>(KeyboardKind::Alphanumeric, GroupBulkPanel::keyboardCode, "toplureyon", plain),
    target<satisekrani, &satisekrani::setGivenText>(KeyboardKind::Numeric, 8, "ver2", plain),
    target<satisekrani, &satisekrani::setTypedParkedText>(KeyboardKind::Alphanumeric, ParkedSalesPanel::textKeyboardCode, "beklemenotu", plain),
    target<satisekrani, &satisekrani::setTypedParkedPassword>(KeyboardKind::Alphanumeric, ParkedSalesPanel::passwordKeyboardCode, "fiyatsifresi", password),
    target<kullanicilar, &kullanicilar::setTypedName>(KeyboardKind::Alphanumeric, 7, "personeladi", plain),
    target<kullanicilar, &kullanicilar::setTypedPassword>(KeyboardKind::Alphanumeric, 8, "sifre", password),
    target<kullanicilar, &kullanicilar::setTypedPasswordRepeat>(KeyboardKind::Alphanumeric, 9, "sifre1", password),
    target<sifresorur, &sifresorur::setTypedPassword>(KeyboardKind::Alphanumeric, 15, "Text1", password),
    target<frmLogin, &frmLogin::setTypedPassword>(KeyboardKind::Alphanumeric, 18, "sifre", password),
    target<musterisec, &musterisec::setTypedManagerPassword>(KeyboardKind::Alphanumeric, 25, "yoneticisifresi", password),
    target<musterisec, &musterisec::setTypedPaymentAmount>(KeyboardKind::Numeric, 25, "tahsilattutari", plain),
    target<musteriler, &musteriler::setTypedPaymentAmount>(KeyboardKind::Numeric, 26, "tahsilattutari", plain),
    target<musteriler, &musteriler::setTypedName>(KeyboardKind::Alphanumeric, 26, "musteriadi", plain),
    target<musteriler, &musteriler::setTypedPhone>(KeyboardKind::Numeric, 27, "telefon", plain),
    target<musteriler, &musteriler::setTypedLimit>(KeyboardKind::Numeric, 28, "limit", plain),
    typedKdvRate,
    target<kampanyalar, &kampanyalar::setTypedName>(KeyboardKind::Alphanumeric, kampanyalar::nameKeyboardCode, "kampanyaadi", plain),
    target<kampanyalar, &kampanyalar::setTypedGroup>(KeyboardKind::Alphanumeric, kampanyalar::groupKeyboardCode, "kampanyareyon", plain),
    target<kampanyalar, &kampanyalar::setTypedPercent>(KeyboardKind::Numeric, kampanyalar::percentKeyboardCode, "yuzde", plain),
    target<kampanyalar, &kampanyalar::setTypedAmount>(KeyboardKind::Numeric, kampanyalar::amountKeyboardCode, "tutar", plain),
    target<kampanyalar, &kampanyalar::setTypedCount>(KeyboardKind::Numeric, kampanyalar::countKeyboardCode, "adet", plain),
    target<kampanyalar, &kampanyalar::setTypedPayCount>(KeyboardKind::Numeric, kampanyalar::payCountKeyboardCode, "odenen", plain),
    target<kampanyalar, &kampanyalar::setTypedFromHour>(KeyboardKind::Numeric, kampanyalar::fromHourKeyboardCode, "baslangicsaati", plain),
    target<kampanyalar, &kampanyalar::setTypedToHour>(KeyboardKind::Numeric, kampanyalar::toHourKeyboardCode, "bitissaati", plain),
    target<iadeekrani, &iadeekrani::setTypedPassword>(KeyboardKind::Alphanumeric, iadeekrani::passwordKeyboardCode, "yoneticisifresi", password),
    target<iadeekrani, &iadeekrani::setTypedProduct>(KeyboardKind::Alphanumeric, iadeekrani::productKeyboardCode, "iadeurun", plain),
    target<iadeekrani, &iadeekrani::setTypedReason>(KeyboardKind::Alphanumeric, iadeekrani::reasonKeyboardCode, "iadenedeni", plain),
    // The red filter rows: the text goes to the cell touched last (the field named is the one
    // each keyboard serves first: a name column, a number column).
    target<urunler, &urunler::setTypedFilter>(KeyboardKind::Alphanumeric, 40, "filtre_2", plain),
    target<urunler, &urunler::setTypedFilter>(KeyboardKind::Numeric, 40, "filtre_4", plain),
    target<urunbul, &urunbul::setTypedFilter>(KeyboardKind::Alphanumeric, 41, "filtre_2", plain),
    target<urunbul, &urunbul::setTypedFilter>(KeyboardKind::Numeric, 41, "filtre_3", plain),
    target<satisraporlar, &satisraporlar::setTypedFilter>(KeyboardKind::Alphanumeric, 42, "filtre_3", plain),
    target<satisraporlar, &satisraporlar::setTypedFilter>(KeyboardKind::Numeric, 42, "filtre_4", plain),
    target<musterisec, &musterisec::setTypedFilter>(KeyboardKind::Alphanumeric, 43, "filtre_1", plain),
    target<musterisec, &musterisec::setTypedFilter>(KeyboardKind::Numeric, 43, "filtre_4", plain),
    target<musteriler, &musteriler::setTypedFilter>(KeyboardKind::Alphanumeric, 44, "filtre_1", plain),
    target<musteriler, &musteriler::setTypedFilter>(KeyboardKind::Numeric, 44, "filtre_4", plain),
};

}  // namespace

// The span refers to the static array without copying it, so it stays valid while the program
// runs, and its length follows the table when rows are added.
std::span<const KeyboardTarget> windowKeyboardTargets()
{
    return targets;
}
