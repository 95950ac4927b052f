#pragma once

namespace data {
class DataFileWriter;
}

namespace app {

// Customers and vendors with contacts, three warehouses, products with opening stock, and a few
// consistent documents and payments: enough to make the program worth opening.
void insertDemoRows(data::DataFileWriter& w);

} // namespace app
