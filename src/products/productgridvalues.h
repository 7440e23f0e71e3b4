#pragma once

#include "data/records.h"
#include "grids/datagridcolumn.h"

#include <vector>

// The catalogue as a product grid loads it: for each of `columns`, the values of its field
// (`no`, `barkod`, `urun`, `alis`, `satis`, `stok`, `kdv` or `grup`; another field reads as empty) in the
// order of `products`, whose texts are moved out.
std::vector<DataGridColumnValues> productGridValues(std::vector<Product> &products,
                                                   const std::vector<DataGridColumn> &columns);
