/*
 * Parses comma-separated bytes into records that remember their starting line, and writes single
 * records back out. ReadCsv drops a leading byte order mark and decodes the whole text as UTF-8;
 * if that fails, badUtf8Line finds the first line to blame. Otherwise it walks the text one
 * character at a time, reading quoted or plain fields and counting line breaks as it goes, and
 * leaves out blank lines. CsvLine works the other way: it quotes a field only when it has to,
 * doubles any quote inside it and ends the record with CR LF.
 */
#include "transfer/Csv.h"

#include <QStringDecoder>

namespace transfer {

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// The first line whose bytes are no UTF-8, from 1.
int badUtf8Line(const QByteArray& bytes) {
    // Each line is decoded on its own, so an error points at the line that holds the bad bytes.
    // When no single line fails on its own, the result falls back to 1.
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(lines[i]); // decoding happens on conversion
        if (decoder.hasError())
            return i + 1;
    }
    return 1;
}

} // namespace

CsvTable ReadCsv(const QByteArray& input) {
    CsvTable table;
    const QByteArray bytes = input.startsWith(Bom) ? input.mid(Bom.size()) : input;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // The table carries only the problem then; no records are read from text that does not
        // decode.
        table.problemLine = badUtf8Line(bytes);
        table.problem = QStringLiteral("the text is not UTF-8");
        return table;
    }

    int line = 1;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A final line break ends the last record and then the loop, so "a,b\r\n" gives one record and
    // no empty one after it.
    while (i < n) {
        CsvRecord record;
        record.line = line;
        bool recordEnds = false;
        while (!recordEnds) {
            QString field;
            if (i < n && text[i] == u'"') {
                // The line where the quote opened is kept, so an unclosed quote is reported where
                // it starts rather than at the end of the file.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        table.problemLine = opened;
                        table.problem = QStringLiteral("a quoted field is never closed");
                        return table;
                    }
                    const QChar c = text[i++];
                    if (c == u'"') {
                        if (i < n && text[i] == u'"') {
                            field += u'"';
                            ++i;
                        } else {
                            break;
                        }
                    } else {
                        // An LF counts as a line and so does a lone CR; a CR that an LF follows is
                        // not counted, so "x\r\ny" inside quotes adds one line, not two.
                        if (c == u'\n' || (c == u'\r' && !(i < n && text[i] == u'\n')))
                            ++line;
                        field += c;
                    }
                }
                // After a closing quote only a comma, a line break or the end may follow, so "ab"c
                // is refused.
                if (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                    table.problemLine = line;
                    table.problem = QStringLiteral("text follows a closing quote");
                    return table;
                }
            } else {
                // A quote inside an unquoted field is taken as it stands (5" screen).
                const qsizetype start = i;
                while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                    ++i;
                field = text.mid(start, i - start);
            }
            record.fields << field;
            // A comma at the very end still yields a trailing empty field: "a," gives the fields
            // "a" and "".
            if (i >= n) {
                recordEnds = true;
            } else if (text[i] == u',') {
                ++i;
            } else {
                // CR LF, LF or a lone CR ends the record.
                if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                ++i;
                ++line;
                recordEnds = true;
            }
        }
        // A record that is a single empty field is a blank line and is dropped; a line holding
        // only "" is dropped too.
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty()))
            table.records << record;
    }
    return table;
}

QByteArray CsvBom() {
    return Bom;
}

QByteArray CsvLine(const QStringList& fields) {
    QString line;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (f > 0)
            line += u',';
        const QString& v = fields[f];
        // Fields with a leading or trailing space are quoted as well, so "a b" stays plain while "
        // a" is written as " a" in quotes.
        const bool quote = v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r') ||
                           v.startsWith(u' ') || v.endsWith(u' ');
        if (quote) {
            QString doubled = v;
            doubled.replace(u'"', QStringLiteral("\"\""));
            line += u'"' + doubled + u'"';
        } else {
            line += v;
        }
    }
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

} // namespace transfer
