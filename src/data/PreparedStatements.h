#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <list>
#include <vector>

namespace data {

// Which statements a server connection keeps prepared, by their text. A text is prepared the
// second time it is seen, so statements that carry their values as literals (each text used
// once) cost the server nothing; the most recently used few hundred stay prepared and the
// least recently used one is dropped to make room. The server's own statements are named
// quel_stmt_1, quel_stmt_2 ... in turn, and a name is never given twice.
class PreparedStatements {
public:
    // A limit of 0 prepares nothing.
    explicit PreparedStatements(int limit = DefaultLimit);

    static constexpr int DefaultLimit = 200;

    // How a statement is sent this time.
    struct Plan {
        enum Mode { Plain, Prepare, Run };
        Mode mode = Plain;
        QByteArray name; // the server's name of the statement (to prepare, or prepared)
    };
    Plan plan(const QByteArray& text);

    // The server took the statement that plan() said to prepare under that name.
    void prepared(const QByteArray& text);
    // The server refused to prepare it: the text goes the plain way from now on.
    void refused(const QByteArray& text);
    // Its preparation was never answered (an earlier statement failed): it is prepared again
    // on its next use.
    void unanswered(const QByteArray& text);
    // The prepared statement no longer serves (the tables under it changed, or the server lost
    // it): it is dropped and prepared afresh on its next use.
    void stale(const QByteArray& text);

    // The names the server should forget (dropped to make room, or stale), taken once.
    std::vector<QByteArray> takeDropped();
    bool hasDropped() const;
    // How many statements are kept prepared (or being prepared) now.
    int size() const { return int(m_index.size()); }
    int limit() const { return m_limit; }

private:
    struct Entry {
        QByteArray text;
        QByteArray name;
        bool ready = false; // the server confirmed the preparation
    };
    void drop(std::list<Entry>::iterator entry);
    void remember(QSet<size_t>& set, const QByteArray& text, int most);

    int m_limit;
    quint64 m_lastName = 0;
    std::list<Entry> m_entries; // the most recently used first
    QHash<QByteArray, std::list<Entry>::iterator> m_index;
    QSet<size_t> m_seen;     // texts seen once, by their hash
    QSet<size_t> m_refused;  // texts the server would not prepare, by their hash
    std::vector<QByteArray> m_dropped;
};

} // namespace data
