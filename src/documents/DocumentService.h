#pragma once

#include "documents/Document.h"
#include "documents/Failure.h"

#include <optional>

namespace data {
class Database;
}

// What saving, loading and removing a document or adjustment does, each as one transaction on
// the connection given (the program's by default):
// - save: the header (an update guarded by the stamp, or the series' number and an insert),
//   the stored lines taken back out of stock, the new lines written and posted, the schedule
//   written keeping the payments of its paid portions;
// - remove: the stamp checked, the lines taken back out of stock (no balance below zero), the
//   schedule (refused while a portion is paid), the header.
// Anything refused rolls everything back and comes back as a Failure.
namespace documents {

struct Saved {
    QString code;
    qint64 stamp = 0;
};

class DocumentService {
public:
    explicit DocumentService(data::Database* db = nullptr) : m_db(db) {}

    // The stored document; Missing when there is none. An adjustment comes back with its type.
    Read<Document> load(const QString& code) const;
    // Saves the document under its code. expectedStamp: the stamp it was loaded with, or nothing
    // for a new one (then the series' number is stored with it, and a code stored meanwhile by
    // another copy is refused with NumberTaken).
    Read<Saved> save(const Document& document, std::optional<qint64> expectedStamp) const;
    // The same steps inside the caller's transaction, which the caller ends (on a failure, by
    // rolling back: part of the document may have been written).
    Read<Saved> write(const Document& document, std::optional<qint64> expectedStamp) const;
    // Removes the stored document if its stamp is still `stamp`.
    Done remove(const QString& code, qint64 stamp) const;

private:
    data::Database* connection() const;
    Done writeHeader(const Document& document, std::optional<qint64> expectedStamp) const;
    Done writeRest(const Document& document, const DocumentLines* stored) const;
    // Ends the transaction: commits a success, rolls back a failure (the transaction's file
    // fault, if one, taking the place of the failure it caused).
    std::optional<Failure> finish(std::optional<Failure> failure) const;

    data::Database* m_db;
};

} // namespace documents
