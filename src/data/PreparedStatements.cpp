/*
 * Keeps statements in a most-recently-used list, with a hash from text to list node. plan() moves
 * a known text to the front and notes a first sighting in m_seen. On a second sighting it makes an
 * entry, evicting the tail when full. The caller reports the server's answer through prepared,
 * refused, unanswered or stale, and collects the names to forget with takeDropped.
 */
#include "data/PreparedStatements.h"

namespace data {

PreparedStatements::PreparedStatements(int limit) : m_limit(qMax(limit, 0)) {}

PreparedStatements::Plan PreparedStatements::plan(const QByteArray& text) {
    if (m_limit == 0)
        return {};
    // splice moves the entry to the front without invalidating the iterator stored in m_index.
    const auto found = m_index.constFind(text);
    if (found != m_index.cend()) {
        const auto entry = found.value();
        m_entries.splice(m_entries.begin(), m_entries, entry);
        return {entry->ready ? Plan::Run : Plan::Prepare, entry->name};
    }
    const size_t hash = qHash(text);
    if (m_refused.contains(hash))
        return {};
    if (!m_seen.contains(hash)) {
        // Several times the kept statements: one-off texts pass through without pushing out
        // the ones that repeat.
        remember(m_seen, text, 4 * m_limit);
        return {};
    }
    // Second sighting: with the default limit, once 200 entries are kept, the least recently used
    // tail is dropped before the new entry goes in front.
    m_seen.remove(hash);
    if (int(m_index.size()) >= m_limit)
        drop(std::prev(m_entries.end()));
    m_entries.push_front({text, "quel_stmt_" + QByteArray::number(++m_lastName), false});
    m_index.insert(text, m_entries.begin());
    return {Plan::Prepare, m_entries.front().name};
}

void PreparedStatements::prepared(const QByteArray& text) {
    const auto found = m_index.constFind(text);
    if (found != m_index.cend())
        found.value()->ready = true;
}

void PreparedStatements::refused(const QByteArray& text) {
    const auto found = m_index.constFind(text);
    if (found == m_index.cend())
        return;
    // Never made on the server: nothing to forget there.
    m_entries.erase(found.value());
    m_index.erase(found);
    remember(m_refused, text, 4 * m_limit);
}

// A confirmed entry stays. An unconfirmed one returns to m_seen, so its next plan() prepares it at
// once instead of waiting for another sighting.
void PreparedStatements::unanswered(const QByteArray& text) {
    const auto found = m_index.constFind(text);
    if (found == m_index.cend() || found.value()->ready)
        return;
    m_entries.erase(found.value());
    m_index.erase(found);
    remember(m_seen, text, 4 * m_limit);
}

void PreparedStatements::stale(const QByteArray& text) {
    const auto found = m_index.constFind(text);
    if (found == m_index.cend())
        return;
    drop(found.value());
    remember(m_seen, text, 4 * m_limit);
}

bool PreparedStatements::hasDropped() const {
    return !m_dropped.empty();
}

std::vector<QByteArray> PreparedStatements::takeDropped() {
    return std::exchange(m_dropped, {});
}

void PreparedStatements::drop(std::list<Entry>::iterator entry) {
    // Forgetting a name the server does not know would be refused: only confirmed ones.
    if (entry->ready)
        m_dropped.push_back(entry->name);
    m_index.remove(entry->text);
    m_entries.erase(entry);
}

// At the bound (800 for the default limit) the set is emptied whole rather than trimmed, so every
// earlier sighting is forgotten.
void PreparedStatements::remember(QSet<size_t>& set, const QByteArray& text, int most) {
    if (set.size() >= most)
        set.clear();
    set.insert(qHash(text));
}

} // namespace data
