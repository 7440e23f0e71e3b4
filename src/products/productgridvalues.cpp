/*
 * Turns a list of products into the value lists a grid loads, one per column in the order of the
 * columns, each as long as the product list. Numbers are copied as doubles and texts are moved
 * out, so the caller's products keep their numbers and lose the texts of the columns asked for.
 */
#include "products/productgridvalues.h"

#include <limits>

namespace {

template <class Value, class Read>
std::vector<Value> eachProduct(std::vector<Product> &products, Read &&read)
{
    std::vector<Value> values;
    values.reserve(products.size());
    for (Product &product : products)
        values.push_back(read(product));
    return values;
}

DataGridColumnValues valuesOf(std::vector<Product> &products, const QString &field)
{
    const auto number = [&products](double Product::*member) {
        return eachProduct<double>(products, [member](Product &p) { return p.*member; });
    };
    // Moving spares a copy of each text, but a text field named by two columns would find its
    // texts already gone the second time.
    const auto text = [&products](QString Product::*member) {
        return eachProduct<QString>(products,
                                    [member](Product &p) { return std::move(p.*member); });
    };
    if (field == u"no")
        return eachProduct<double>(products, [](Product &p) { return double(p.no); });
    if (field == u"barkod")
        return text(&Product::barkod);
    if (field == u"urun")
        return text(&Product::urun);
    if (field == u"alis")
        return number(&Product::alis);
    if (field == u"satis")
        return number(&Product::satis);
    if (field == u"stok")
        return number(&Product::stok);
    if (field == u"grup")
        return text(&Product::grup);
    if (field == u"kdv")
        return eachProduct<double>(products, [](Product &p) { return double(p.kdv); });
    // An unknown field still gets one NaN per product, so its column is as long as the others.
    return std::vector<double>(products.size(), std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

std::vector<DataGridColumnValues> productGridValues(std::vector<Product> &products,
                                                   const std::vector<DataGridColumn> &columns)
{
    std::vector<DataGridColumnValues> values;
    values.reserve(columns.size());
    for (const DataGridColumn &column : columns)
        values.push_back(valuesOf(products, column.field));
    return values;
}
