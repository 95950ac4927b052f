#pragma once

#include <QString>

namespace masters {

// A window whose record names a category (the product editor): the code finder opened for
// categories hands the chosen one here.
class CategoryTarget {
public:
    virtual ~CategoryTarget() = default;
    virtual void putCategory(const QString& code, const QString& description) = 0;
};

} // namespace masters
