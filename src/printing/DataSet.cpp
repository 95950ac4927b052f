/*
 * Reads query results into a packed RowStore and lays a DataSet view over it. A DataSet names the
 * columns and a window of rows (first and count) into a store that copies and slices share through
 * a shared pointer. fromCursor fills a new store row by row with beginRow, one value per column
 * and endRow, and value maps a row in the window to the store's row and decodes one field.
 * Appending goes through detach, which first gives the set a store of its own, so rows seen by
 * other copies never change.
 */
#include "printing/DataSet.h"

#include "data/Database.h"
#include "data/Sql.h"

#include <QByteArray>
#include <QMutex>
#include <QTemporaryFile>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace printing {

// Rows packed one after another: per value a kind byte, then eight bytes of a number or the
// length and UTF-8 bytes of a text. Rows are grouped in blocks of whole rows; once the rows
// held pass SpillAt they go to a temporary file, from which a few blocks are read back at a time.
// The file is enciphered with a key made for this set alone: the rows come from the protected
// data file and must not lie on the disk in the clear.
class RowStore {
public:
    static constexpr qsizetype BlockSize = 64 * 1024;
    // Spilling waits until the rows still in memory reach 4 MiB, so the file is written in large
    // pieces.
    static constexpr qsizetype SpillAt = 4 * 1024 * 1024;

    explicit RowStore(int columns) : m_columns(columns) { m_blockStarts.push_back(0); }

    int columns() const { return m_columns; }
    int rows() const { return int(m_offsets.size()); }

    // A row's offset counts every byte written so far, on disk and in memory, so it stays valid
    // after a spill.
    void beginRow() { m_offsets.push_back(m_flushed + m_tail.size()); }
    void putNull() { m_tail.append(char(data::SqlField::Kind::Null)); }
    void putInteger(qint64 v) { putEight(data::SqlField::Kind::Integer, &v); }
    void putReal(double v) { putEight(data::SqlField::Kind::Real, &v); }
    void putText(data::SqlField::Kind kind, QByteArrayView utf8) {
        m_tail.append(char(kind));
        quint64 n = quint64(utf8.size());
        do {
            // The length goes seven bits a byte, low bits first, with the top bit marking that
            // more follow: 300 gives 0xAC then 0x02, and lengths under 128 take one byte.
            m_tail.append(char((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        m_tail.append(utf8.data(), utf8.size());
    }
    void put(const data::SqlField& f) {
        switch (f.kind()) {
        case data::SqlField::Kind::Null:
            putNull();
            break;
        case data::SqlField::Kind::Integer:
            putInteger(f.toInteger());
            break;
        case data::SqlField::Kind::Real:
            putReal(f.toReal());
            break;
        case data::SqlField::Kind::Text:
        case data::SqlField::Kind::Date:
            putText(f.kind(), f.toString().toUtf8());
            break;
        }
    }
    void endRow() {
        const qint64 end = m_flushed + m_tail.size();
        // A block keeps taking rows until it reaches BlockSize, so it may run past it but never
        // splits a row: with 1000-byte rows it closes after the 66th, at 66000.
        if (end - m_blockStarts.back() < BlockSize)
            return;
        m_blockStarts.push_back(end);
        // A spill only follows a block closing, so m_flushed always lands on a block start. After
        // one failed spill, rows stay in memory from then on.
        if (m_tail.size() >= SpillAt && !m_spillFailed)
            spill();
    }

    data::SqlField value(int row, int column) const {
        if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
            return data::SqlField::null();
        const qint64 at = m_offsets[size_t(row)];
        // Rows at or past m_flushed are still in memory and are decoded in place.
        if (at >= m_flushed)
            return decode(m_tail.constData() + (at - m_flushed), column);
        // Only whole blocks are written out, so the row lies inside one of them.
        const auto next = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), at);
        // upper_bound finds the first block starting after the row, and the one before it holds
        // the row: starts 0, 65600 and 131200 with a row at 70000 give block 1.
        const int block = int(next - m_blockStarts.begin()) - 1;
        // The lock also covers decode, since the returned bytes belong to a cache slot another
        // reader could refill.
        QMutexLocker lock(&m_lock);
        const QByteArray& bytes = blockBytes(block);
        if (bytes.isEmpty())
            return data::SqlField::null();
        return decode(bytes.constData() + (at - m_blockStarts[size_t(block)]), column);
    }

private:
    void putEight(data::SqlField::Kind kind, const void* v) {
        m_tail.append(char(kind));
        m_tail.append(static_cast<const char*>(v), 8);
    }

    void spill() {
        if (!m_file) {
            // The file, key and nonce are made on the first spill only, and are kept for the life
            // of the store, since every block read back needs them.
            m_file = std::make_unique<QTemporaryFile>();
            if (sodium_init() < 0 || !m_file->open()) {
                m_file.reset();
                m_spillFailed = true;
                return;
            }
            randombytes_buf(m_key.data(), m_key.size());
            randombytes_buf(m_nonce.data(), m_nonce.size());
        }
        // A copy is enciphered, so m_tail stays readable if the write fails.
        QByteArray sealed = m_tail;
        applyStream(sealed.data(), sealed.size(), m_flushed);
        // A disk that refuses leaves the rows where they are.
        if (!m_file->seek(m_flushed) || m_file->write(sealed) != sealed.size()) {
            m_spillFailed = true;
            return;
        }
        m_flushed += m_tail.size();
        m_tail = QByteArray();
    }

    const QByteArray& blockBytes(int block) const {
        // Each use gets a rising stamp, and the slot with the smallest stamp is refilled. Unused
        // slots carry stamp 0, so they are taken first.
        ++m_clock;
        Cached* oldest = &m_cache[0];
        for (Cached& c : m_cache) {
            if (c.block == block) {
                c.used = m_clock;
                return c.bytes;
            }
            if (c.used < oldest->used)
                oldest = &c;
        }
        const qint64 start = m_blockStarts[size_t(block)];
        const qint64 end = m_blockStarts[size_t(block) + 1];
        oldest->block = block;
        oldest->used = m_clock;
        oldest->bytes.resize(end - start);
        // A failed read leaves the slot empty and unowned, so the next request tries the disk
        // again.
        if (!m_file->seek(start) || m_file->read(oldest->bytes.data(), end - start) != end - start) {
            oldest->block = -1;
            oldest->bytes.clear();
        } else {
            applyStream(oldest->bytes.data(), oldest->bytes.size(), start);
        }
        return oldest->bytes;
    }

    // Enciphers or deciphers bytes that lie at offset in the file: the key stream is XORed in,
    // positioned by the offset so that any block can be read back alone.
    void applyStream(char* bytes, qint64 size, qint64 offset) const {
        constexpr qint64 Block = 64; // the cipher's block; its counter counts these
        auto* p = reinterpret_cast<unsigned char*>(bytes);
        // An offset off a 64-byte boundary has its first partial block padded into a whole one so
        // the counter lines up. At offset 100 the skip is 36, so up to 28 bytes sit at positions
        // 36 to 63 under counter 1, and the rest continue from offset 128 under counter 2.
        if (const qint64 skip = offset % Block; skip && size > 0) {
            std::array<unsigned char, Block> first{};
            const qint64 take = std::min(Block - skip, size);
            std::memcpy(first.data() + skip, p, size_t(take));
            crypto_stream_xchacha20_xor_ic(first.data(), first.data(), Block, m_nonce.data(),
                                           quint64(offset / Block), m_key.data());
            std::memcpy(p, first.data() + skip, size_t(take));
            p += take;
            size -= take;
            offset += take;
        }
        if (size > 0)
            crypto_stream_xchacha20_xor_ic(p, p, quint64(size), m_nonce.data(), quint64(offset / Block),
                                           m_key.data());
    }

    static quint64 length(const char*& p) {
        // Reverses putText's length: 0xAC 0x02 gives 44 + 2 * 128 = 300, and p is left on the
        // first text byte.
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = quint8(*p++);
            n |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return n;
        }
    }

    static data::SqlField decode(const char* p, int column) {
        // Values are walked from the row's start, each earlier column skipped by its kind: eight
        // bytes for numbers, the length prefix and its bytes for text, nothing more for null.
        for (int c = 0;; ++c) {
            const auto kind = data::SqlField::Kind(*p++);
            switch (kind) {
            case data::SqlField::Kind::Null:
                if (c == column)
                    return data::SqlField::null();
                break;
            case data::SqlField::Kind::Integer:
            case data::SqlField::Kind::Real:
                if (c == column) {
                    if (kind == data::SqlField::Kind::Integer) {
                        qint64 v;
                        std::memcpy(&v, p, 8);
                        return data::SqlField::integer(v);
                    }
                    double v;
                    std::memcpy(&v, p, 8);
                    return data::SqlField::real(v);
                }
                p += 8;
                break;
            case data::SqlField::Kind::Text:
            case data::SqlField::Kind::Date: {
                const quint64 n = length(p);
                if (c == column) {
                    const QString text = QString::fromUtf8(p, qsizetype(n));
                    return kind == data::SqlField::Kind::Date ? data::SqlField::date(text)
                                                              : data::SqlField::text(text);
                }
                p += n;
                break;
            }
            }
        }
    }

    // One deciphered block kept in memory; block -1 marks an empty slot.
    struct Cached {
        int block = -1;
        quint64 used = 0;
        QByteArray bytes;
    };

    int m_columns;
    std::vector<qint64> m_offsets; // where each row starts
    std::vector<qint64> m_blockStarts;
    QByteArray m_tail; // the rows from m_flushed on
    qint64 m_flushed = 0;
    std::unique_ptr<QTemporaryFile> m_file;
    std::array<unsigned char, crypto_stream_xchacha20_KEYBYTES> m_key{};
    std::array<unsigned char, crypto_stream_xchacha20_NONCEBYTES> m_nonce{};
    bool m_spillFailed = false;
    // Reading back is shared by every copy of the set, possibly from more than one thread.
    mutable QMutex m_lock;
    mutable std::array<Cached, 4> m_cache;
    mutable quint64 m_clock = 0;
};

DataSet::DataSet() = default;

DataSet::DataSet(QStringList columns) : m_columns(std::move(columns)) {}

bool DataSet::fromCursor(data::Cursor& cursor, DataSet* out, QString* error) {
    // The cursor is checked before reading and again after, since it can also fail part way.
    if (!cursor.ok()) {
        if (error)
            *error = cursor.error();
        return false;
    }
    QStringList columns;
    for (int i = 0; i < cursor.fieldCount(); ++i)
        columns << cursor.fieldName(i);
    // The set is built locally and moved into out only on success, so a failure leaves out as it
    // was.
    DataSet set(columns);
    const int n = int(columns.size());
    auto store = std::make_shared<RowStore>(n);
    for (; !cursor.eof(); cursor.next()) {
        store->beginRow();
        for (int i = 0; i < n; ++i) {
            const data::Cursor::RawField raw = cursor.rawField(i);
            switch (raw.kind) {
            case data::SqlField::Kind::Null:
                store->putNull();
                break;
            case data::SqlField::Kind::Integer:
                store->putInteger(raw.integer);
                break;
            case data::SqlField::Kind::Real:
                store->putReal(raw.real);
                break;
            case data::SqlField::Kind::Text:
            case data::SqlField::Kind::Date:
                store->putText(raw.kind, raw.text);
                break;
            }
        }
        store->endRow();
    }
    if (!cursor.ok()) {
        if (error)
            *error = cursor.error();
        return false;
    }
    set.m_count = store->rows();
    set.m_store = std::move(store);
    *out = std::move(set);
    return true;
}

bool DataSet::fromQuery(const QString& sql, DataSet* out, QString* error, data::Database* db) {
    data::Cursor cursor = data::RunQuery(sql, db);
    return fromCursor(cursor, out, error);
}

int DataSet::columnIndex(const QString& name) const {
    // Fields name their column as the query does, mostly in the same case.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i) == name)
            return i;
    // Tried only when no column matches exactly, so an exact match wins over one differing only in
    // case.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Some statements (distinct over joined tables) name a column "a.COM_CODE" after its
    // table alias; a definition names the column alone.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString& c = m_columns.at(i);
        const qsizetype dot = c.lastIndexOf(u'.');
        // Only the part after the last dot is compared, so "a.COM_CODE" is found for "com_code".
        if (dot >= 0 && QStringView(c).mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

data::SqlField DataSet::value(int row, const QString& column) const {
    return value(row, columnIndex(column));
}

data::SqlField DataSet::value(int row, int column) const {
    // row counts within this set's window; m_first turns it into the store's row.
    if (row < 0 || row >= m_count || !m_store)
        return data::SqlField::null();
    return m_store->value(m_first + row, column);
}

void DataSet::detach() {
    const int n = int(m_columns.size());
    // The store is kept only when this set alone holds it and sees all its rows and columns;
    // otherwise the visible rows are copied into a new store. After slice(2, 3) of a ten-row set,
    // addRow copies the three rows and appends a fourth.
    if (m_store && m_store.use_count() == 1 && m_first == 0 && m_count == m_store->rows() &&
        m_store->columns() == n)
        return;
    auto store = std::make_shared<RowStore>(n);
    for (int r = 0; r < m_count; ++r) {
        store->beginRow();
        for (int c = 0; c < n; ++c)
            store->put(value(r, c));
        store->endRow();
    }
    m_store = std::move(store);
    m_first = 0;
}

void DataSet::addRow(QList<data::SqlField> values) {
    detach();
    m_store->beginRow();
    for (int c = 0; c < m_columns.size(); ++c)
        m_store->put(c < values.size() ? values.at(c) : data::SqlField::null());
    m_store->endRow();
    ++m_count;
}

DataSet DataSet::slice(int first, int count) const {
    DataSet out(m_columns);
    // Both ends are clamped: from ten rows, slice(8, 5) gives rows 8 and 9, and slice(12, 1) gives
    // none.
    first = std::clamp(first, 0, m_count);
    out.m_store = m_store;
    out.m_first = m_first + first;
    out.m_count = std::clamp(count, 0, m_count - first);
    return out;
}

} // namespace printing
