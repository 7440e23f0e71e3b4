#pragma once

// The columns of the cart grid: a one-pixel spacer, then the line's fields named after the
// satislar columns they end up in; purchase price and profit are hidden.
namespace Cart {
enum Column { Spacer, Barcode, Name, Quantity, Price, LineTotal, Purchase, Profit, ColumnCount };
}  // namespace Cart
