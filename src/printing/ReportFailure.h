#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace printing {

// Why a report or a printed document gave no pages. Reports and printouts return it as a value;
// describe() turns it into the message the user reads, in the running language.
struct ReportFailure {
    enum class Reason {
        Parameter,       // detail: the parameter screen's message, naming the field
        UnknownReport,   // subject: the id asked for
        NotAStatement,   // subject: the report id
        NoFolder,        // subject: the folder
        NotOpen,         // the data file is not open
        SaveInProgress,  // a transaction of the caller is open
        Busy,            // another copy holds the data file
        ReportRefused,   // engine: why the database refused the report's query
        DocumentRefused, // engine
        DocumentMissing, // subject: the document's code
        WrongDocument,   // subject: the document's code
        NoParty,         // subject: the document's code
        NoLines,         // subject: the document's code
        PortionMissing,  // subject: the document's code, detail: the portion
        ReceiptRefused,  // engine
        PaymentMissing,  // subject: the payment's code
        PaymentNoParty,  // subject: the payment's code
        NothingSettled,  // subject: the payment's code
        WriteFailed,     // engine: the writer's own message
    };
    Reason reason;
    QString subject;
    QString detail;
    QString engine;
};

// The message of a failure in the running language.
QString describe(const ReportFailure& failure);

// A value or the failure that stands in its place.
template <typename T> class [[nodiscard]] ReportResult {
public:
    ReportResult(T value) : m_value(std::move(value)) {}
    ReportResult(ReportFailure failure) : m_value(std::move(failure)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& operator*() { return std::get<0>(m_value); }
    const T& operator*() const { return std::get<0>(m_value); }
    T* operator->() { return &std::get<0>(m_value); }
    const T* operator->() const { return &std::get<0>(m_value); }
    const ReportFailure& failure() const { return std::get<1>(m_value); }
    // The failure's message; empty when there is a value.
    QString message() const { return ok() ? QString() : describe(failure()); }

private:
    std::variant<T, ReportFailure> m_value;
};

} // namespace printing
