#pragma once

#include <QString>

namespace trading {

// The document editor as the document finder sees it: after loading a quotation or contract it
// may have the editor turn it into a new document of the editor's own type.
class DocumentTarget {
public:
    virtual ~DocumentTarget() = default;
    virtual QString documentType() const = 0;
    // The loaded document becomes a new one of the editor's type: a new code, today's date, no
    // stamp, a fresh schedule for a sales transaction, nothing stored yet. The source document
    // stays as it is.
    virtual void takeAsNewDocument() = 0;
};

} // namespace trading
