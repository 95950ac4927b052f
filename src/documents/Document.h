#pragma once

#include "data/Money.h"
#include "documents/DocType.h"
#include "documents/DocumentLine.h"
#include "documents/Schedule.h"

#include <QList>
#include <QString>

namespace documents {

// The header of a document or adjustment (TRANS_MASTER), field by field, as text the way it is
// entered: dates in the program's date format, numbers as plain decimals. An adjustment uses
// the code, date and remark only.
struct DocumentHeader {
    QString code;
    QString date;
    QString referenceNo;
    QString remark;
    QString shipmentCharge;
    QString payTerm;
    QString payMethod;
    QString currency;
    QString currencyRate;
    QString attentionTo;
    QString user;
    QString party; // COM_CODE
    QString grossTotal;
    QString percentOff;
    QString netTotal;
};

// A document as one value: its type, header, lines (with each line's amount for priced
// documents), its payment schedule with the stored links of its portions, and the stamp it was
// loaded or saved with.
struct Document {
    DocType type = DocType::QT;
    DocumentHeader header;
    DocumentLines lines;
    QList<data::Money> amounts; // one per line for priced documents; empty for an adjustment
    SchedulePortions schedule;  // for the types that have one
    qint64 stamp = 0;
};

} // namespace documents
