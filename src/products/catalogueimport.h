#pragma once

#include "data/database.h"
#include "data/records.h"
#include "products/sheetrows.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Bringing a supplier's spreadsheet into the catalogue: which column holds which field, what
// each row would do (a new product, an update of a barcode already there, nothing) and the rows
// that cannot be taken, each with its reason. Nothing here writes; Database::importProducts
// stores a plan in one transaction.
namespace CatalogueImport {

enum Field { Barcode, Name, PurchasePrice, SalePrice, Stock, KdvRate, Group, FieldCount };
// The column of each field in the sheet, -1 for none.
using Columns = std::array<int, FieldCount>;

// "BARKOD", "ÜRÜN ADI", "ALIŞ FİYATI", "SATIŞ FİYATI", "STOK", "KDV %", "REYON": as the product
// list names them.
QString fieldName(Field field);

// Reads a CSV file or an .xlsx workbook (told apart by their first bytes, not their names) of up
// to 200 MB. Takes seconds for the largest: the import window calls it off its thread.
SheetRows readSpreadsheet(const QString &path, const WorkProgress &progress = {});

// The columns guessed from a header row ("Barkod", "Ürün Adı", "Alış", "Satış Fiyatı", "Stok",
// "KDV %", "Reyon", in any case, also "barcode", "fiyat", "miktar", "Vergi", "Kategori"...); a
// field without a match
// gets -1.
Columns guessColumns(const QStringList &header);
// Whether the first row is a header, not a product: it names at least one field.
bool isHeader(const QStringList &row);

struct RefusedRow {
    int row = 0;  // the file's row number, from 1; its cells are the sheet's row - 1
    QString reason;
};

struct Plan {
    std::vector<Product> added;
    // Existing products: the file's non-empty cells (the rate among them), written while the
    // stock is still the one read for the preview.
    std::vector<ProductUpdate> updated;
    int unchanged = 0;  // existing barcodes left alone, as the manager chose
    std::vector<RefusedRow> refused;
};

enum class Existing { Update, Skip };

// What importing the sheet would do to `catalogue` (every product). A row's barcode meets the
// catalogue as the till's look-up does (barcodeKey: ASCII letters in either case): it updates
// the product the till sells, the first row (lowest no) when the barcode stands twice, and two
// rows of the sheet whose barcodes differ only so are the same barcode twice. An empty cell,
// or a field without a column, keeps an existing product's value and is 0 for a new one (a new
// product needs its name and sale price); a new product without a rate gets `newProductRate`.
// A rate is a whole percent from 0 to 99, with or without a percent sign ("%18", "18", "18,0");
// anything else refuses the row ("0,18" is no rate: a fraction might be 18 % or a typing slip).
// Rows wholly empty are passed over; the header row (when `header`) is not a product.
// Touches neither widgets nor the database, so that it can run off the screen's thread; a plan
// stopped through `progress` is empty.
Plan plan(const SheetCells &sheet, const Columns &columns, bool header,
          const std::vector<Product> &catalogue, Existing choice, int newProductRate = usualKdvRate,
          const WorkProgress &progress = {});

// The refused rows of `sheet` as a CSV file to fix and import again: the file's cells and the
// reason, ";" separated, UTF-8 with a byte-order mark so that a spreadsheet reads the Turkish
// letters.
QByteArray refusedRowsCsv(const std::vector<RefusedRow> &refused, const SheetCells &sheet,
                          const QStringList &header);

}  // namespace CatalogueImport
