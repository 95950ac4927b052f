#pragma once

#include <QString>

namespace forms {

// A window that a finder hands a chosen code to, to be loaded there (every record editor).
class RecordLoader {
public:
    virtual ~RecordLoader() = default;
    // Loads the record with this code. A code that is no longer there leaves a new record on
    // screen (or, where the editor says so, what it showed).
    virtual void fsb_Find(const QString& code) = 0;
};

} // namespace forms
